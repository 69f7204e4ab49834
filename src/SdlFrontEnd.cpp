// The display front end's window, settings, event translation and main loop.
#include "SdlFrontEnd.h"

#include "WindowIcon.h"
#include "client/Client.h"
#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FrontEndGate.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int MAX_SCALE = 10;
// Room left around the window when a scale is fitted to the desktop.
constexpr int DESKTOP_MARGIN = 30;
// A window system that reports no top border still draws one; this is its usual height.
constexpr int ASSUMED_TOP_BORDER = 5;
// Marks a missing preference in RestoreWindowPosition; if either coordinate is missing, neither is
// used.
constexpr int NO_STORED_POSITION = INT_MAX;
constexpr SDL_Keycode QUIT_KEY = SDLK_q;
constexpr int NO_LIMIT_AT_OR_BELOW = 2;
constexpr uint32_t FPS_UPDATE_INTERVAL = 200;
constexpr uint32_t CLIENT_POLL_INTERVAL = 100;
constexpr double FRAME_AVERAGE_KEEP = 0.8;
constexpr double FPS_AVERAGE_KEEP = 0.95;
constexpr int ICON_DEPTH = 32;
constexpr int ICON_PITCH = WINDOW_ICON_SIZE * 4;

bool ShiftHeld(Uint16 modifiers)
{
	return modifiers & (KMOD_LSHIFT | KMOD_RSHIFT);
}

bool CtrlHeld(Uint16 modifiers)
{
	return modifiers & (KMOD_LCTRL | KMOD_RCTRL);
}

bool AltHeld(Uint16 modifiers)
{
	return modifiers & (KMOD_LALT | KMOD_RALT);
}
}

SdlFrontEnd::~SdlFrontEnd()
{
	// The handler registered in OpenDisplay may already have run SDL_Quit when a static front end
	// is destroyed. The handles must not be used after that.
	if (!SDL_WasInit(SDL_INIT_VIDEO))
	{
		return;
	}
	SDL_DestroyTexture(texture);
	SDL_DestroyRenderer(renderer);
	SDL_DestroyWindow(window);
}

Uint32 SdlFrontEnd::WindowFlags() const
{
	if (fullscreen)
	{
		return altFullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
	}
	// Never zero for a resizable window, so callers that want fullscreen flags only must check
	// fullscreen first, as ApplyDisplaySettings does.
	return resizable ? SDL_WINDOW_RESIZABLE : 0;
}

// Builds window, renderer and texture anew, also when they exist already. They go in reverse order
// of creation, since the texture belongs to the renderer and the renderer to the window.
void SdlFrontEnd::CreateMainWindow()
{
	if (texture)
	{
		SDL_DestroyTexture(texture);
		texture = nullptr;
	}
	if (renderer)
	{
		SDL_DestroyRenderer(renderer);
		renderer = nullptr;
	}
	if (window)
	{
		// Must come before the window is destroyed; RestoreWindowPosition below puts the new
		// window back at this place.
		StoreWindowPosition();
		SDL_DestroyWindow(window);
	}
	window = SDL_CreateWindow("Quarzel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * WINDOWW,
		scale * WINDOWH, WindowFlags());
	renderer = SDL_CreateRenderer(window, -1, 0);
	// Drawing uses the program's own size whatever the window's. SDL also converts mouse events to
	// it, which is why DispatchEvent does not divide by the scale.
	SDL_RenderSetLogicalSize(renderer, WINDOWW, WINDOWH);
	if (forceIntegerScaling && fullscreen)
	{
		SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
	}
	texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, WINDOWW, WINDOWH);
	SDL_RaiseWindow(window);
	if (!Client::Instance().IsFirstRun())
	{
		RestoreWindowPosition();
	}
}

int SdlFrontEnd::OpenDisplay()
{
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
	{
		std::fprintf(stderr, "Initializing SDL: %s\n", SDL_GetError());
		return 1;
	}
	CreateMainWindow();
	int displayIndex = SDL_GetWindowDisplayIndex(window);
	SDL_Rect usable;
	// If the query fails, the desktop size keeps its earlier values.
	if (displayIndex >= 0 && SDL_GetDisplayUsableBounds(displayIndex, &usable) == 0)
	{
		desktopWidth = usable.w;
		desktopHeight = usable.h;
	}
	SetWindowIcon();
	std::atexit(SDL_Quit);
	return 0;
}

void SdlFrontEnd::SetWindowIcon()
{
	// SDL only reads the pixels; the surface is freed before the call returns.
	SDL_Surface *icon = SDL_CreateRGBSurfaceFrom(const_cast<uint8_t *>(WINDOW_ICON), WINDOW_ICON_SIZE,
		WINDOW_ICON_SIZE, ICON_DEPTH, ICON_PITCH, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
	SDL_SetWindowIcon(window, icon);
	SDL_FreeSurface(icon);
}

void SdlFrontEnd::ApplyDisplaySettings(int newScale, bool newResizable, bool newFullscreen, bool newAltFullscreen,
	bool newForceIntegerScaling)
{
	// The kind of fullscreen matters only while fullscreen is on; changing it in a window needs no
	// new window.
	bool fullscreenModeChanged =
		newFullscreen != fullscreen || (newFullscreen && newAltFullscreen != altFullscreen);
	bool oldResizable = resizable;
	scale = newScale;
	resizable = newResizable;
	fullscreen = newFullscreen;
	altFullscreen = newAltFullscreen;
	forceIntegerScaling = newForceIntegerScaling;
	if (fullscreenModeChanged)
	{
		CreateMainWindow();
		return;
	}
	if (resizable != oldResizable)
	{
		if (resizable && !fullscreen)
		{
			// Switching to a resizable window builds a new one, while switching back only restores
			// it from a maximised state and resizes it.
			CreateMainWindow();
			return;
		}
		SDL_RestoreWindow(window);
	}
	ResizeWindowToScale();
	SDL_RenderSetIntegerScale(renderer, forceIntegerScaling && fullscreen ? SDL_TRUE : SDL_FALSE);
	// WindowFlags could return the resizable flag here, which is no fullscreen mode, so a window
	// passes 0.
	SDL_SetWindowFullscreen(window, fullscreen ? WindowFlags() : 0);
	if (fullscreen)
	{
		SDL_RaiseWindow(window);
	}
	SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
}

void SdlFrontEnd::ResizeWindowToScale()
{
	SDL_SetWindowSize(window, scale * WINDOWW, scale * WINDOWH);
}

void SdlFrontEnd::StoreWindowPosition()
{
	int x = 0;
	int y = 0;
	SDL_GetWindowPosition(window, &x, &y);
	int top = 0;
	int left = 0;
	SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
	// Stores the corner of the outer frame: contents at 108 with a left border of 8 give 100.
	// RestoreWindowPosition adds the border again.
	Client::Instance().StorePref("WindowX", x - left);
	Client::Instance().StorePref("WindowY", y - top);
}

void SdlFrontEnd::RestoreWindowPosition()
{
	Client &client = Client::Instance();
	int storedX = client.LookUpPrefInteger("WindowX", NO_STORED_POSITION);
	int storedY = client.LookUpPrefInteger("WindowY", NO_STORED_POSITION);
	if (storedX == NO_STORED_POSITION || storedY == NO_STORED_POSITION)
	{
		return;
	}
	int top = 0;
	int left = 0;
	SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
	if (top == 0)
	{
		top = ASSUMED_TOP_BORDER;
	}
	// 64 bits: a stored position near the ends of the int range must not wrap onto a display.
	int64_t x = int64_t(storedX) + left;
	int64_t y = int64_t(storedY) + top;
	int displayCount = SDL_GetNumVideoDisplays();
	for (int display = 0; display < displayCount; ++display)
	{
		SDL_Rect bounds;
		if (SDL_GetDisplayBounds(display, &bounds) != 0)
		{
			continue;
		}
		// The position must lie strictly inside one display, so a window whose monitor is gone
		// stays centred where it was created.
		if (bounds.x < x && x < int64_t(bounds.x) + bounds.w && bounds.y < y && y < int64_t(bounds.y) + bounds.h)
		{
			SDL_SetWindowPosition(window, int(x), int(y));
			return;
		}
	}
}

void SdlFrontEnd::GetWindowMousePosition(int *x, int *y)
{
	// Asks for the pointer on the whole desktop, so it works before any motion event has arrived.
	// Either result pointer may be null.
	int globalX = 0;
	int globalY = 0;
	SDL_GetGlobalMouseState(&globalX, &globalY);
	int windowX = 0;
	int windowY = 0;
	SDL_GetWindowPosition(window, &windowX, &windowY);
	if (x)
	{
		*x = (globalX - windowX) / scale;
	}
	if (y)
	{
		*y = (globalY - windowY) / scale;
	}
}

int SdlFrontEnd::FitScaleToDesktop() const
{
	int fit = std::min((desktopWidth - DESKTOP_MARGIN) / WINDOWW, (desktopHeight - DESKTOP_MARGIN) / WINDOWH);
	// A desktop too small for even one scale step gives 0 or less and falls back to 1; so does a
	// fit above MAX_SCALE.
	return fit >= 1 && fit <= MAX_SCALE ? fit : 1;
}

void SdlFrontEnd::OfferLargerScale()
{
	ByteString message = ByteString("Switching to ") + std::to_string(scale) +
		"x size mode since your screen was determined to be large enough: " + std::to_string(desktopWidth) + "x" +
		std::to_string(desktopHeight) + " detected, " + std::to_string(scale * WINDOWW) + "x" +
		std::to_string(scale * WINDOWH) + " required" +
		"\nTo undo this, hit Cancel. You can change this in settings at any time.";
	if (ConfirmPrompt::Blocking("Large screen detected", message.DecodeUtf8(true), "Confirm"))
	{
		return;
	}
	Client::Instance().StorePref("Scale", 1);
	// Only the engine's copy changes here; the next RunFrame sees the difference and resizes the
	// window through ApplyDisplaySettings.
	ui::Engine::Instance().scale = 1;
}

void SdlFrontEnd::DispatchEvent(SDL_Event &event)
{
	ui::Engine &engine = ui::Engine::Instance();
	switch (event.type)
	{
	case SDL_QUIT:
		// With fastQuit set, CloseWindow is not called at all; otherwise its result decides
		// whether the engine stops.
		if (engine.fastQuit || engine.CloseWindow())
		{
			engine.Exit();
		}
		break;
	case SDL_WINDOWEVENT:
		// Only the first showing counts. It gives the engine a pointer position before the mouse
		// has moved.
		if (event.window.event == SDL_WINDOWEVENT_SHOWN && !shownHandled)
		{
			GetWindowMousePosition(&mouseX, &mouseY);
			engine.onMouseMove(mouseX, mouseY);
			shownHandled = true;
		}
		break;
	case SDL_KEYDOWN:
	{
		Uint16 modifiers = event.key.keysym.mod;
		// A repeated Ctrl+Q from a held key is not caught here and goes to the engine as a normal
		// key press.
		if (!event.key.repeat && event.key.keysym.sym == QUIT_KEY && CtrlHeld(modifiers))
		{
			engine.ConfirmExit(false);
			break;
		}
		engine.onKeyPress(event.key.keysym.sym, event.key.keysym.scancode, event.key.repeat, ShiftHeld(modifiers),
			CtrlHeld(modifiers), AltHeld(modifiers));
		break;
	}
	case SDL_KEYUP:
	{
		Uint16 modifiers = event.key.keysym.mod;
		engine.onKeyRelease(event.key.keysym.sym, event.key.keysym.scancode, event.key.repeat,
			ShiftHeld(modifiers), CtrlHeld(modifiers), AltHeld(modifiers));
		break;
	}
	case SDL_TEXTINPUT:
		engine.onTextInput(ByteString(event.text.text).DecodeUtf8(true));
		break;
	case SDL_MOUSEMOTION:
		mouseX = event.motion.x;
		mouseY = event.motion.y;
		engine.onMouseMove(mouseX, mouseY);
		motionSeen = true;
		break;
	case SDL_MOUSEBUTTONDOWN:
		// Until the first motion event, the position read when the window was shown is kept, and
		// the release below reports that one.
		if (motionSeen)
		{
			mouseX = event.button.x;
			mouseY = event.button.y;
		}
		engine.onMouseDown(event.button.x, event.button.y, event.button.button);
		// Keeps motion and the release coming when the button is let go outside the window.
		SDL_CaptureMouse(SDL_TRUE);
		break;
	case SDL_MOUSEBUTTONUP:
		if (motionSeen)
		{
			mouseX = event.button.x;
			mouseY = event.button.y;
		}
		engine.onMouseUp(mouseX, mouseY, event.button.button);
		SDL_CaptureMouse(SDL_FALSE);
		break;
	case SDL_MOUSEWHEEL:
	{
		// Undoes the reversal that SDL reports for natural scrolling, so the engine gets one
		// direction on all systems.
		int delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
		engine.onMouseWheel(mouseX, mouseY, delta);
		break;
	}
	case SDL_DROPFILE:
		engine.onFileDrop(ByteString(event.drop.file));
		// SDL hands over this string, and the receiver must free it.
		SDL_free(event.drop.file);
		break;
	default:
		break;
	}
}

bool SdlFrontEnd::SettingsDifferFromEngine() const
{
	const ui::Engine &engine = ui::Engine::Instance();
	return engine.scale != scale || engine.fullscreen != fullscreen || engine.altFullscreen != altFullscreen ||
		engine.forceIntegerScaling != forceIntegerScaling || engine.resizable != resizable;
}

void SdlFrontEnd::RunLoop()
{
	ui::Engine &engine = ui::Engine::Instance();
	// Belongs to this run of the loop, so a nested loop starts its own averages.
	FrameAverages averages;
	while (engine.Running())
	{
		uint32_t frameStart = ReadTicks();
		if (!RunFrame())
		{
			return;
		}
		PaceFrame(frameStart, averages);
		// Unsigned subtraction stays right when the millisecond counter wraps around.
		if (frameStart - lastClientPoll > CLIENT_POLL_INTERVAL)
		{
			lastClientPoll = frameStart;
			if (pollClient)
			{
				pollClient();
			}
		}
		if (scaleOfferPending)
		{
			// Cleared before the prompt, which blocks, so that a loop nested in it does not make
			// the offer again.
			scaleOfferPending = false;
			OfferLargerScale();
		}
	}
}

// The frame's work is one front-end call; its sleep, the client poll and a nested loop are not, so that the
// fatal-error screen never waits for them.
bool SdlFrontEnd::RunFrame()
{
	// Held until the function returns, on the early exits too.
	ui::FrontEndCall frame;
	ui::Engine &engine = ui::Engine::Instance();
	if (engine.BreakRequested())
	{
		// Taking the request back makes it end one loop only; an outer loop goes on.
		engine.UnBreak();
		return false;
	}
	SDL_Event event;
	while (SDL_PollEvent(&event))
	{
		DispatchEvent(event);
	}
	// An event may have asked for the break just now; the frame then ends without another tick or
	// drawing.
	if (engine.BreakRequested())
	{
		engine.UnBreak();
		return false;
	}
	engine.Tick();
	engine.Draw();
	// Runs before Present, which then already uses the new window's texture and renderer.
	if (SettingsDifferFromEngine())
	{
		ApplyDisplaySettings(engine.scale, engine.resizable, engine.fullscreen, engine.altFullscreen,
			engine.forceIntegerScaling);
	}
	Present(engine.canvas->Pixels());
	return true;
}

// The frame average holds only the frame's work, so the limiter sleeps for the rest of the frame's share; the
// fps average holds the whole frame, sleep included, and feeds the engine's measured rate.
void SdlFrontEnd::PaceFrame(uint32_t frameStart, FrameAverages &averages)
{
	ui::Engine &engine = ui::Engine::Instance();
	// An average of 10 ms and a frame with 20 ms of work give 10 * 0.8 + 20 * 0.2 = 12.
	averages.frame = averages.frame * FRAME_AVERAGE_KEEP + (ReadTicks() - frameStart) * (1 - FRAME_AVERAGE_KEEP);
	int limit = int(engine.frameRateLimit);
	if (limit > NO_LIMIT_AT_OR_BELOW)
	{
		// At a limit of 60 and an average of 6 ms, 10.67 ms are left, rounded to a sleep of 11.
		double wait = 1000.0 / limit - averages.frame;
		if (wait > 0)
		{
			Delay(uint32_t(wait + 0.5));
		}
	}
	averages.fps = averages.fps * FPS_AVERAGE_KEEP + (ReadTicks() - frameStart) * (1 - FPS_AVERAGE_KEEP);
	if (frameStart - lastFpsUpdate > FPS_UPDATE_INTERVAL)
	{
		// An average of 16 ms is reported as 62.5 frames per second.
		engine.SetFrameRate(float(1000 / averages.fps));
		lastFpsUpdate = frameStart;
	}
}

void SdlFrontEnd::Present(const uint32_t *pixels)
{
	SDL_UpdateTexture(texture, nullptr, pixels, WINDOWW * int(sizeof(uint32_t)));
	// A window of another shape leaves bars beside the picture, which must be cleared; a fixed
	// window is covered entirely.
	if (fullscreen || resizable)
	{
		SDL_RenderClear(renderer);
	}
	SDL_RenderCopy(renderer, texture, nullptr, nullptr);
	SDL_RenderPresent(renderer);
	// A rendering context stays bound to the thread that used it last. Released after each frame, it is free
	// for the fatal-error screen's thread even when the main thread faults in the middle of the next frame;
	// the renderer binds it again on its next use.
	if (SDL_GL_GetCurrentContext())
	{
		SDL_GL_MakeCurrent(window, nullptr);
	}
}

bool SdlFrontEnd::TakeQuitEvents()
{
	bool quit = false;
	SDL_Event event;
	// Empties the whole queue even after a quit was found; all other events are dropped.
	while (SDL_PollEvent(&event))
	{
		quit = quit || event.type == SDL_QUIT;
	}
	return quit;
}

void SdlFrontEnd::PushClipboardText(const ByteString &text)
{
	SDL_SetClipboardText(text.c_str());
}

ByteString SdlFrontEnd::PullClipboardText()
{
	char *text = SDL_GetClipboardText();
	// Copied before SDL's buffer is freed; a null result becomes an empty text.
	ByteString result = text ? ByteString(text) : ByteString();
	SDL_free(text);
	return result;
}

int SdlFrontEnd::ReadModifiers()
{
	return SDL_GetModState();
}

uint32_t SdlFrontEnd::ReadTicks()
{
	return SDL_GetTicks();
}

void SdlFrontEnd::Delay(uint32_t milliseconds)
{
	SDL_Delay(milliseconds);
}
