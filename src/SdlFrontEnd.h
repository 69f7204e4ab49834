// SdlFrontEnd, the display front end: the one window through SDL2 with its renderer and streaming texture,
// the display settings and desktop size, the window position kept in the preferences, and the main loop that
// turns the window system's events into the engine's input, presents each frame and holds the frame-rate limit.
#pragma once

#include "gui/toolkit/FrontEnd.h"

#include <SDL.h>

#include <cstdint>
#include <functional>

class SdlFrontEnd : public ui::FrontEnd
{
public:
	SdlFrontEnd() = default;
	// The window, renderer and texture live until the front end goes or, when that comes first, until the video
	// shut-down that OpenDisplay registers for process exit takes them with it.
	~SdlFrontEnd() override;

	// 0 on success; 1, with the reason on standard error, when video cannot start.
	int OpenDisplay();
	// (Re)creates the window, renderer and texture from the current settings.
	void CreateMainWindow();
	// Adopts new settings, in place or by re-creating the window.
	void ApplyDisplaySettings(int newScale, bool newResizable, bool newFullscreen, bool newAltFullscreen,
		bool newForceIntegerScaling);
	// The preferences "WindowX" and "WindowY": the window's outer top-left corner.
	void StoreWindowPosition();
	// Moves the window to the stored position when that lies strictly inside a display.
	void RestoreWindowPosition();
	// The mouse position in frame coordinates, from the global mouse state; either pointer may be null.
	void GetWindowMousePosition(int *x, int *y);
	// The largest scale, 1 to 10, whose window fits the desktop with 30 pixels to spare; 1 when none does.
	int FitScaleToDesktop() const;
	// The first-run prompt that offers to keep the larger scale; a refusal goes back to scale 1.
	void OfferLargerScale();
	// One window-system event, translated into the engine's input.
	void DispatchEvent(SDL_Event &event);
	// Resizes the window to the current scale.
	void ResizeWindowToScale();

	SDL_Window *GetWindow() const
	{
		return window;
	}

	// The display settings; the main loop brings them in line with the engine's.
	int scale = 1;
	bool resizable = false;
	bool fullscreen = false;
	bool altFullscreen = false;
	bool forceIntegerScaling = true;
	// The usable area of the window's display, read when the display opens.
	int desktopWidth = 1280;
	int desktopHeight = 1024;
	// Set after an automatic scale change on a first run: the loop makes the offer after its first frame.
	bool scaleOfferPending = false;
	// Run at most every 100 ms by the main loop: the client's polling of its start-up requests.
	std::function<void()> pollClient;

protected:
	void PushClipboardText(const ByteString &text) override;
	ByteString PullClipboardText() override;
	int ReadModifiers() override;
	uint32_t ReadTicks() override;
	void RunLoop() override;
	void Present(const uint32_t *pixels) override;
	bool TakeQuitEvents() override;
	// The limiter's sleep.
	virtual void Delay(uint32_t milliseconds);

private:
	SDL_Window *window = nullptr;
	SDL_Renderer *renderer = nullptr;
	SDL_Texture *texture = nullptr;
	// The last known mouse position in frame coordinates.
	int mouseX = 0;
	int mouseY = 0;
	bool motionSeen = false;
	bool shownHandled = false;
	// Shared by every loop, nested ones included.
	uint32_t lastFpsUpdate = 0;
	uint32_t lastClientPoll = 0;

	// The running averages of one loop call, in milliseconds.
	struct FrameAverages
	{
		double frame = 0;
		double fps = 0;
	};

	// One iteration without its sleep; false when a break ends this loop.
	bool RunFrame();
	// The limiter and the frame-rate estimate after a frame that began at frameStart.
	void PaceFrame(uint32_t frameStart, FrameAverages &averages);
	bool SettingsDifferFromEngine() const;
	Uint32 WindowFlags() const;
	void SetWindowIcon();
};
