// What the shell's tests share: a data folder of their own for the process, a front end whose clock and sleep
// the test controls, and a window that records the input the engine gives it.
#pragma once

#include "SdlFrontEnd.h"
#include "graphics/Canvas.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/Window.h"

#include <functional>
#include <string>
#include <vector>

// Ticks only move when the test moves them; each sleep is recorded, moves the clock on and then runs the
// test's hook, which may push the next events.
class ControlledSdlFrontEnd : public SdlFrontEnd
{
public:
	uint32_t clock = 1000;
	std::vector<uint32_t> delays;
	std::function<void()> afterDelay;

	using SdlFrontEnd::RunLoop;

protected:
	uint32_t ReadTicks() override
	{
		return clock;
	}
	void Delay(uint32_t milliseconds) override
	{
		delays.push_back(milliseconds);
		clock += milliseconds;
		if (afterDelay)
		{
			afterDelay();
		}
	}
};

// Every input entry it receives as one line of text; each tick runs the next scripted step (which may push
// events for the next frame), and with none left asks the loop to break.
class RecordingWindow : public ui::Window
{
public:
	RecordingWindow() : ui::Window(ui::Point(0, 0), ui::Point(629, 424))
	{
	}

	std::vector<std::string> received;
	std::vector<std::function<void()>> steps;
	size_t nextStep = 0;
	// Added to the front end's clock by every tick: the frame's work.
	uint32_t *clock = nullptr;
	uint32_t workPerFrame = 0;

	void OnTick(float) override;
	void OnExit() override
	{
		received.push_back("exit");
	}
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnTextInput(const String &text) override;
	void OnMouseMove(int x, int y, int dx, int dy) override;
	void OnMouseDown(int x, int y, int button) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseWheel(int x, int y, int delta) override;
	void OnFileDrop(const ByteString &path) override;
};

// A fresh engine over a canvas, started, with the front end as its display.
class EngineOverFrontEnd
{
public:
	explicit EngineOverFrontEnd(SdlFrontEnd &frontEnd);
	~EngineOverFrontEnd();
	ui::Engine &engine;

private:
	Canvas canvas;
};

// Pushes one event onto SDL's queue; the next poll takes it.
void PushEvent(SDL_Event event);
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers, bool repeat);
