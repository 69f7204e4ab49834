// The engine's window stack, frame cycle and input entries.
#include "gui/toolkit/Engine.h"

#include "common/Platform.h"
#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui
{
namespace
{
// Keeps one window on top of a stack of covered ones and passes ticks, drawing and input to the
// top one alone. ShowWindow saves the screen image and mouse position when it covers a window, and
// CloseWindow takes both back in reverse order. savedScreen holds the newest image and
// savedScreens the older ones, so together they match coveredWindows one for one. Covering or
// uncovering a window blocks most input until a Tick. Begin must set the screen size before a
// window is centred, and Draw needs a canvas.
constexpr int CENTRED = -1;
constexpr int FADE_FRAMES = 20;
constexpr double FADE_KEEP_PER_FRAME = 0.98;
constexpr unsigned int FRAME_COUNTER_PERIOD = 7200;
constexpr float FRAME_RATE_OF_UNIT_STEP = 60;
constexpr float NO_LIMIT_AT_OR_BELOW = 2;

Engine *instance = nullptr;

// Destroys the engine at process exit. It clears the pointer first, so that windows deleted on the way find
// no engine to leave.
struct InstanceOwner
{
	~InstanceOwner()
	{
		delete std::exchange(instance, nullptr);
	}
};

void EnsureOwnerRegistered()
{
	// A local static is built once, on the first call, which registers its destructor to run at
	// process exit.
	static InstanceOwner owner;
}

// Copies the overlap of two pixel arrays of different row lengths.
void CopyOverlap(const uint32_t *source, int sourceWidth, int sourceHeight, uint32_t *destination,
	int destinationWidth, int destinationHeight)
{
	int width = std::min(sourceWidth, destinationWidth);
	int height = std::min(sourceHeight, destinationHeight);
	for (int y = 0; y < height; ++y)
	{
		// Each row offset uses its own array's width, so the two images line up at the top left
		// although their rows differ in length.
		std::memcpy(destination + size_t(y) * destinationWidth, source + size_t(y) * sourceWidth,
			size_t(width) * sizeof(uint32_t));
	}
}
}

Engine &Engine::Instance()
{
	EnsureOwnerRegistered();
	if (!instance)
	{
		instance = new Engine();
	}
	return *instance;
}

Engine *Engine::Existing()
{
	return instance;
}

void Engine::ResetInstance()
{
	EnsureOwnerRegistered();
	delete std::exchange(instance, nullptr);
	instance = new Engine();
}

Engine::~Engine()
{
	// Here and in the loop below, a window leaves the stack before it is deleted, so the engine
	// holds no pointer to a window being destroyed.
	if (Window *top = std::exchange(topWindow, nullptr))
	{
		delete top;
	}
	while (!coveredWindows.empty())
	{
		Window *covered = coveredWindows.back();
		coveredWindows.pop_back();
		delete covered;
	}
}

void Engine::Begin(int width, int height)
{
	screenWidth = width;
	screenHeight = height;
	running = true;
}

void Engine::SetMaxSize(int width, int height)
{
	maxScreenWidth = width;
	maxScreenHeight = height;
}

void Engine::ShowWindow(Window *window)
{
	// Each newly shown window starts the darkening afresh; CloseWindow leaves the count alone, so
	// the backdrop does not fade in again after a close.
	fadeFrames = 0;
	if (topWindow)
	{
		inputBlocked = true;
	}
	if (window->position.X == CENTRED)
	{
		// A window 200 wide on a screen 629 wide lands at (629 − 200) / 2 = 214.
		window->position.X = (screenWidth - window->size.X) / 2;
	}
	if (window->position.Y == CENTRED)
	{
		window->position.Y = (screenHeight - window->size.Y) / 2;
	}
	if (topWindow)
	{
		if (savedScreen)
		{
			savedScreens.push_back(std::move(savedScreen));
		}
		savedScreen = std::make_unique<PixelBuffer>(screenWidth, screenHeight);
		// The buffer is made even without a canvas, so that the number of images still matches the
		// covered windows.
		if (canvas)
		{
			CopyOverlap(canvas->Pixels(), WINDOWW, WINDOWH, savedScreen->Pixels(), screenWidth, screenHeight);
		}
		coveredWindows.push_back(topWindow);
		savedMousePositions.emplace_back(mouseX, mouseY);
		// The blur goes out before topWindow changes, so a handler that asks for the top window
		// still finds the one being covered.
		topWindow->DispatchBlur();
	}
	topWindow = window;
}

int Engine::CloseWindow()
{
	// With nothing beneath there is no image or mouse position to restore, and the input block
	// stays as it was.
	if (coveredWindows.empty())
	{
		topWindow = nullptr;
		return 1;
	}
	savedScreen.reset();
	if (!savedScreens.empty())
	{
		savedScreen = std::move(savedScreens.back());
		savedScreens.pop_back();
	}
	topWindow = coveredWindows.back();
	coveredWindows.pop_back();
	// The stack already names this window as the top one when it learns of its focus.
	topWindow->DispatchFocus();
	auto [x0, y0] = savedMousePositions.back();
	savedMousePositions.pop_back();
	// The window comes back under the mouse as if it had moved there from where it was when covered.
	prevMouseX = x0;
	prevMouseY = y0;
	// If the mouse was at (100, 50) when the window was covered and is at (130, 70) now, the
	// window sees one move by (30, 20).
	topWindow->DispatchMouseMove(mouseX, mouseY, mouseX - x0, mouseY - y0);
	prevMouseX = mouseX;
	prevMouseY = mouseY;
	// Events that still arrive before the next tick, such as the release of the press that closed
	// the upper window, do not reach this one.
	inputBlocked = true;
	return 0;
}

void Engine::ForgetWindow(Window *window)
{
	if (window == topWindow)
	{
		CloseWindow();
		return;
	}
	auto found = std::find(coveredWindows.begin(), coveredWindows.end(), window);
	// A window that was never shown, or was already popped by CloseWindow, is in neither place and
	// needs no clean-up.
	if (found == coveredWindows.end())
	{
		return;
	}
	// With A, B and C covered, savedScreens holds images 0 and 1, and savedScreen holds image 2.
	// Forgetting B erases image 1; forgetting C drops image 2 and moves image 1 into savedScreen.
	size_t index = size_t(found - coveredWindows.begin());
	// Image i was saved as covered window i was covered; the newest is savedScreen.
	if (index + 1 == coveredWindows.size())
	{
		savedScreen.reset();
		if (!savedScreens.empty())
		{
			savedScreen = std::move(savedScreens.back());
			savedScreens.pop_back();
		}
	}
	else if (index < savedScreens.size())
	{
		savedScreens.erase(savedScreens.begin() + std::ptrdiff_t(index));
	}
	coveredWindows.erase(found);
	savedMousePositions.erase(savedMousePositions.begin() + std::ptrdiff_t(index));
}

bool Engine::IsShown(const Window *window) const
{
	return window == topWindow || std::find(coveredWindows.begin(), coveredWindows.end(), window) != coveredWindows.end();
}

void Engine::ConfirmExit(bool unsavedChanges)
{
	String title = unsavedChanges ? String("WARNING: You have unsaved changes") : String("You are about to quit");
	new ConfirmPrompt(title, "Are you sure you want to exit the game?", { [] { Engine::Instance().Exit(); }, nullptr },
		"Confirm");
}

void Engine::Exit()
{
	if (topWindow)
	{
		topWindow->DispatchExit();
	}
	running = false;
}

void Engine::Tick()
{
	if (topWindow)
	{
		topWindow->DispatchTick(timeStep);
	}
	lastTickTime = int32_t(Platform::MonotonicMilliseconds());
	inputBlocked = false;
}

void Engine::Draw()
{
	canvas->Clear();
	// A top window that fills the whole screen would hide the saved image, so the copy and the
	// fade are skipped and the fade count stands still.
	bool coversScreen = topWindow && topWindow->position == Point(0, 0) &&
		topWindow->size == Point(screenWidth, screenHeight);
	if (savedScreen && !coversScreen)
	{
		CopyOverlap(savedScreen->Pixels(), savedScreen->Width(), savedScreen->Height(), canvas->Pixels(), WINDOWW,
			WINDOWH);
		if (fadeFrames < FADE_FRAMES)
		{
			++fadeFrames;
		}
		// The black overlay's alpha is 5 after one frame and levels off at 84 after 20, so the
		// image beneath stays visible.
		int alpha = int((1 - std::pow(FADE_KEEP_PER_FRAME, fadeFrames)) * 255);
		canvas->FillRect(0, 0, screenWidth, screenHeight, 0, 0, 0, alpha);
	}
	if (topWindow)
	{
		topWindow->DispatchDraw();
	}
	canvas->FinishFrame();
	frameCounter = (frameCounter + 1) % FRAME_COUNTER_PERIOD;
}

void Engine::SetFrameRate(float fps)
{
	measuredFps = fps;
	// With a limit in force, 30 measured frames per second give a step of 2 and 60 give 1; without
	// one the step is 1 at any rate.
	timeStep = frameRateLimit > NO_LIMIT_AT_OR_BELOW ? FRAME_RATE_OF_UNIT_STEP / fps : 1;
}

void Engine::onKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (TakesInput())
	{
		topWindow->DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
}

void Engine::onKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (TakesInput())
	{
		topWindow->DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}
}

void Engine::onTextInput(const String &text)
{
	if (TakesInput())
	{
		topWindow->DispatchTextInput(text);
	}
}

void Engine::onMouseMove(int x, int y)
{
	mouseX = x;
	mouseY = y;
	// Moves bypass the input block, and the position is recorded even without a window, so that
	// the next difference starts from where the mouse really was.
	if (topWindow)
	{
		topWindow->DispatchMouseMove(x, y, x - prevMouseX, y - prevMouseY);
	}
	prevMouseX = x;
	prevMouseY = y;
}

void Engine::onMouseDown(int x, int y, int button)
{
	if (TakesInput())
	{
		topWindow->DispatchMouseDown(x, y, button);
	}
}

void Engine::onMouseUp(int x, int y, int button)
{
	if (TakesInput())
	{
		topWindow->DispatchMouseUp(x, y, button);
	}
}

void Engine::onMouseWheel(int x, int y, int delta)
{
	if (TakesInput())
	{
		topWindow->DispatchMouseWheel(x, y, delta);
	}
}

void Engine::onFileDrop(const ByteString &path)
{
	if (topWindow)
	{
		topWindow->DispatchFileDrop(path);
	}
}

void Engine::onResize(int width, int height)
{
	// Only the stored size changes: windows already shown keep their positions, and later ones are
	// centred by the new size.
	screenWidth = width;
	screenHeight = height;
}

void Engine::onClose()
{
	// Unlike Exit, this does not clear running itself; the top window's exit handling decides what
	// follows.
	if (topWindow)
	{
		topWindow->DispatchExit();
	}
}
}
