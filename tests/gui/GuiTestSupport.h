// A fresh engine with a canvas and a headless front end for every test, and components and windows that write
// every event they receive into a shared log.
#pragma once

#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/toolkit/Component.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessFrontEnd.h"
#include "gui/toolkit/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using EventLog = std::vector<std::string>;

// Gives each test a new engine wired to the fixture's own canvas and headless front end, and
// supplies components and windows that turn every handler call into a line of text. SetUp must set
// the canvas and front end on the fresh engine before Begin, and TearDown destroys the engine
// while the fixture's members still exist. All probes and windows write to the one log, so its
// order is the order of dispatch across them. Their react callbacks let a test act from inside a
// handler, for example to open a dialog or break a loop.
class EngineTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ui::Engine::ResetInstance();
		ui::Engine &engine = Engine();
		// The engine gets plain pointers here; the fixture keeps ownership of both objects.
		engine.canvas = canvas.get();
		engine.frontEnd = &frontEnd;
		engine.Begin(WINDOWW, WINDOWH);
	}
	// Windows left on the stack are deleted with the engine, before the canvas goes.
	void TearDown() override
	{
		ui::Engine::ResetInstance();
	}

	static ui::Engine &Engine()
	{
		// Looks the instance up on every call, so it stays right after a test resets the engine in
		// the middle. A reference kept across ResetInstance would dangle.
		return ui::Engine::Instance();
	}

	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
	// Windows deleted by the engine's reset still write here, so the log has to outlive them.
	EventLog log;
};

// Logs "<name>.<event>(<arguments>)"; react, when set, runs after each entry with the event's name.
class Probe : public ui::Component
{
public:
	Probe(std::string name, EventLog &log, ui::Point position, ui::Point size)
		: ui::Component(position, size), name(std::move(name)), log(log)
	{
	}
	~Probe() override
	{
		// This still calls react, with the event "deleted", so a callback must not rely on test
		// locals that may be gone by then.
		Note("deleted", {});
	}

	void Tick(float) override
	{
		Note("Tick", {});
	}
	void Draw(const ui::Point &screenPosition) override
	{
		// The base class draws first, so the entry and react come after the component's own
		// drawing.
		Component::Draw(screenPosition);
		Note("Draw", { screenPosition.X, screenPosition.Y });
	}
	void OnMouseHover(int x, int y) override
	{
		Note("Hover", { x, y });
	}
	void OnMouseMoved(int x, int y, int dx, int dy) override
	{
		if (logMoved)
		{
			Note("Moved", { x, y, dx, dy });
		}
	}
	void OnMouseMovedInside(int x, int y, int dx, int dy) override
	{
		Note("MovedInside", { x, y, dx, dy });
	}
	void OnMouseEnter(int x, int y) override
	{
		Note("Enter", { x, y });
	}
	void OnMouseLeave(int x, int y) override
	{
		Note("Leave", { x, y });
	}
	void OnMouseDown(int x, int y, int button) override
	{
		Note("Down", { x, y, button });
	}
	void OnMouseUp(int x, int y, int button) override
	{
		Note("Up", { x, y, button });
	}
	void OnMouseClick(int x, int y, int button) override
	{
		Note("Click", { x, y, button });
	}
	void OnMouseUnclick(int x, int y, int button) override
	{
		Note("Unclick", { x, y, button });
	}
	void OnMouseWheel(int x, int y, int delta) override
	{
		Note("Wheel", { x, y, delta });
	}
	void OnMouseWheelInside(int x, int y, int delta) override
	{
		Note("WheelInside", { x, y, delta });
	}
	void OnKeyPress(int key, int, bool, bool, bool, bool) override
	{
		Note("KeyPress", { key });
	}
	void OnKeyRelease(int key, int, bool, bool, bool, bool) override
	{
		Note("KeyRelease", { key });
	}
	void OnTextInput(const String &text) override
	{
		// Only the length is logged, which keeps every entry a plain list of integers.
		Note("Text", { int(text.size()) });
	}

	std::string name;
	// Held by reference: the log must outlive the probe, whose destructor writes to it.
	EventLog &log;
	// OnMouseMoved reaches every live component on every move; most tests leave it out of the log.
	bool logMoved = false;
	// Receives the bare event name, such as "Down", without the probe's name or the arguments.
	std::function<void(const std::string &event)> react;

private:
	void Note(const std::string &event, std::vector<int> arguments)
	{
		// A probe named P with the arguments 5, 6 and 1 for "Down" yields "P.Down(5,6,1)"; an
		// empty list leaves "P.Tick()".
		std::string entry = name + "." + event + "(";
		for (size_t i = 0; i < arguments.size(); ++i)
		{
			entry += (i ? "," : "") + std::to_string(arguments[i]);
		}
		log.push_back(entry + ")");
		if (react)
		{
			// Runs after the entry is stored, so whatever the callback sets off is logged behind
			// its cause.
			react(event);
		}
	}
};

// A window that logs its own handlers in the same way.
class LogWindow : public ui::Window
{
public:
	LogWindow(std::string name, EventLog &log, ui::Point position, ui::Point size)
		: ui::Window(position, size), name(std::move(name)), log(log)
	{
	}
	~LogWindow() override
	{
		Note("deleted", {});
	}

	void OnExit() override
	{
		Note("OnExit", {});
	}
	void OnTick(float timeStep) override
	{
		// Hundredths keep the fraction in an integer entry: a step of 0.5 is logged as 50 and a
		// step of 1 as 100.
		Note("OnTick", { int(timeStep * 100) });
	}
	void OnDraw() override
	{
		// Logged before the fill, so a react callback can still change drawColour for the frame
		// being drawn.
		Note("OnDraw", {});
		if (drawColour)
		{
			GetCanvas()->FillRect(position.X, position.Y, size.X, size.Y, drawColour >> 16 & 0xFF,
				drawColour >> 8 & 0xFF, drawColour & 0xFF, 255);
		}
	}
	void OnFocus() override
	{
		Note("OnFocus", {});
	}
	void OnBlur() override
	{
		Note("OnBlur", {});
	}
	void OnFileDrop(const ByteString &path) override
	{
		Note("OnFileDrop", { int(path.size()) });
	}
	void OnTryExit(int exitMethod) override
	{
		Note("OnTryExit", { exitMethod });
	}
	void OnTryOkay(int okayMethod) override
	{
		Note("OnTryOkay", { okayMethod });
	}
	void OnMouseMove(int x, int y, int dx, int dy) override
	{
		Note("OnMouseMove", { x, y, dx, dy });
	}
	void OnMouseDown(int x, int y, int button) override
	{
		Note("OnMouseDown", { x, y, button });
	}
	void OnMouseUp(int x, int y, int button) override
	{
		Note("OnMouseUp", { x, y, button });
	}
	void OnMouseWheel(int x, int y, int delta) override
	{
		Note("OnMouseWheel", { x, y, delta });
	}
	void OnKeyPress(int key, int, bool, bool, bool, bool) override
	{
		Note("OnKeyPress", { key });
	}
	void OnKeyRelease(int key, int, bool, bool, bool, bool) override
	{
		Note("OnKeyRelease", { key });
	}
	void OnTextInput(const String &text) override
	{
		Note("OnTextInput", { int(text.size()) });
	}

	// Probes share the window's log.
	Probe *AddProbe(const std::string &probeName, ui::Point probePosition, ui::Point probeSize)
	{
		auto *probe = new Probe(probeName, log, probePosition, probeSize);
		// The probe must be built with this window's log, so that its entries interleave with the
		// window's own in dispatch order.
		AddComponent(probe);
		return probe;
	}

	std::string name;
	EventLog &log;
	// Filled over the window's rectangle by OnDraw when not 0 (0x00RRGGBB).
	uint32_t drawColour = 0;
	// Called from inside the handler, so it may show windows or even run a nested loop; the
	// handler returns only when the callback does.
	std::function<void(const std::string &event)> react;

private:
	void Note(const std::string &event, std::vector<int> arguments)
	{
		std::string entry = name + "." + event + "(";
		for (size_t i = 0; i < arguments.size(); ++i)
		{
			entry += (i ? "," : "") + std::to_string(arguments[i]);
		}
		// The entry is stored before react runs. If the callback runs a nested loop, that loop's
		// entries therefore follow the event that started it.
		log.push_back(entry + ")");
		if (react)
		{
			react(event);
		}
	}
};
