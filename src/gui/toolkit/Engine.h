// ui::Engine, the process-wide owner of the screen: the stack of shown windows with the images saved beneath
// them, the frame cycle of the top window, the single entry of all input, and the display settings.
#pragma once

#include "common/String.h"
#include "graphics/PixelBuffer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

class Canvas;

namespace ui
{
class FrontEnd;
class Window;

class Engine
{
public:
	// Built on first use, destroyed at process exit.
	static Engine &Instance();
	// The engine when one exists; never builds one.
	static Engine *Existing();
	// Destroys the engine as at exit and builds a fresh one at its defaults; each test starts from one.
	static void ResetInstance();

	Engine(const Engine &) = delete;
	Engine &operator=(const Engine &) = delete;
	// Deletes the windows still shown or covered, from the top of the stack down.
	~Engine();

	// Sets the screen size and starts running.
	void Begin(int width, int height);
	// The usable desktop size.
	void SetMaxSize(int width, int height);
	// Pushes the window on top: centres it on an axis whose position is −1, saves the screen and the mouse
	// position, and blurs the window it covers. The new top window gets no event of its own.
	void ShowWindow(Window *window);
	// Pops the top window without deleting it and focuses the one below; 1 when there was none below, else 0.
	int CloseWindow();
	// Tells the top window that it exits and stops running.
	void Exit();
	// Asks whether to quit, titled by whether there are unsaved changes; confirming exits.
	void ConfirmExit(bool unsavedChanges);
	void Break()
	{
		breakRequested = true;
	}
	void UnBreak()
	{
		breakRequested = false;
	}
	// One tick of the top window; input is taken again from here on.
	void Tick();
	// One frame into the canvas: the darkening image of the window below, then the top window.
	void Draw();
	// The measured frame rate, and the time step it gives every tick.
	void SetFrameRate(float fps);

	// The input entries. Each drops the event when no window is shown; all but mouse moves and file drops
	// also while the top window has just changed and has not been ticked yet.
	void onKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	void onKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	void onTextInput(const String &text);
	void onMouseMove(int x, int y);
	void onMouseDown(int x, int y, int button);
	void onMouseUp(int x, int y, int button);
	void onMouseWheel(int x, int y, int delta);
	void onFileDrop(const ByteString &path);
	void onResize(int width, int height);
	void onClose();

	Window *GetTopWindow() const
	{
		return topWindow;
	}
	bool Running() const
	{
		return running;
	}
	bool BreakRequested() const
	{
		return breakRequested;
	}
	// Frames drawn since the top window was shown, counted up to 20.
	int GetFadeFrames() const
	{
		return fadeFrames;
	}
	bool InputBlocked() const
	{
		return inputBlocked;
	}
	// Whether the window is on the stack, on top or covered.
	bool IsShown(const Window *window) const;
	// How many windows lie covered beneath the top one.
	int CoveredWindowCount() const
	{
		return int(coveredWindows.size());
	}

	// The main loop's frame-rate limit; 2 or less means no limit.
	float frameRateLimit = 60;
	// The drawing surface; not owned.
	Canvas *canvas = nullptr;
	// The display settings, applied by the main loop on the frame after they change.
	int scale = 1;
	bool fullscreen = false;
	// Frames drawn, modulo 7200.
	unsigned int frameCounter = 0;
	bool altFullscreen = false;
	bool forceIntegerScaling = true;
	bool resizable = false;
	// Handed to every tick, in units of one frame at 60 frames per second.
	float timeStep = 1;
	float measuredFps = 60;
	// A window-close request exits at once instead of closing one window.
	bool fastQuit = true;
	// Low 32 bits of the monotonic millisecond clock at the last tick; the scripting interface writes it too.
	int32_t lastTickTime = 0;
	// The last position given to onMouseMove, and the one before it.
	int mouseX = 0;
	int mouseY = 0;
	int prevMouseX = 0;
	int prevMouseY = 0;
	int screenWidth = 0;
	int screenHeight = 0;
	// The usable desktop size.
	int maxScreenWidth = 0;
	int maxScreenHeight = 0;
	// The display front end: clipboard, modifiers, tick clock, main loop, presentation; not owned.
	FrontEnd *frontEnd = nullptr;

private:
	friend class Window;

	// Only Instance and ResetInstance build engines: windows reach the one engine through Instance.
	Engine() = default;

	// The screen as it was when the top window was shown over another; null when nothing lies beneath.
	std::unique_ptr<PixelBuffer> savedScreen;
	// The images of the windows further down, oldest first.
	std::deque<std::unique_ptr<PixelBuffer>> savedScreens;
	// Bottom first; a window appears here only once another covers it.
	std::deque<Window *> coveredWindows;
	// The mouse position at the moment each covered window was covered.
	std::deque<std::pair<int, int>> savedMousePositions;
	// The only window that is ticked, drawn and given input.
	Window *topWindow = nullptr;
	int fadeFrames = 0;
	bool inputBlocked = false;
	bool running = false;
	// The innermost main loop returns when it finds it set.
	bool breakRequested = false;

	// A window deleted while the engine still holds it leaves the stack: the top one as by CloseWindow, a
	// covered one with its saved image and mouse position.
	void ForgetWindow(Window *window);
	// Whether events other than mouse moves and file drops reach the top window now.
	bool TakesInput() const
	{
		return topWindow && !inputBlocked;
	}
};
}
