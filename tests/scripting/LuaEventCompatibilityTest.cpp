// The older event functions of the main table, driven through the game screen's own input: the mouse kinds and
// button numbers, the held-button ticks, the focus-loss release, keys with shift and the old key numbers, and
// registering and unregistering.
#include "ScriptTestSupport.h"

#include "gui/toolkit/Engine.h"
#include "scripting/Event.h"

namespace
{
// These key codes hold the scan code in their low bits: 0x52 is 82 for the arrow, and 0xE1 is 225
// for the shift key.
constexpr int UP_ARROW_KEY = 0x40000052;
constexpr int UP_ARROW_SCAN = 82;
constexpr int LEFT_SHIFT_KEY = 0x400000E1;
constexpr int LEFT_SHIFT_SCAN = 225;
constexpr int SHIFT_MODIFIER = 0x0001;

// A Lua function named record writes down the arguments of each call it gets. The tests register
// it, send input through the engine, the controller or the view, and compare what was recorded.
class EventCompatibilityTest : public ScriptTest
{
protected:
	void SetUp() override
	{
		ScriptTest::SetUp();
		Run("calls = {} "
			"function record(...) calls[#calls + 1] = table.concat({ ... }, ' ') end");
	}
	ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	// The calls recorded since the last look, separated by semicolons.
	std::string Calls()
	{
		// Reading also empties the list, so every check sees only the calls made since the one
		// before.
		return Run("local text = table.concat(calls, ';') calls = {} return text");
	}
	// Runs the scripts' frame tick alone, without an engine tick. This is what produces the
	// repeated calls for a held button.
	void Tick()
	{
		Lua().FrameTick();
	}
};

TEST_F(EventCompatibilityTest, MouseEventsReachTheHandlerWithTheirKinds)
{
	// The handler gets x, y, the button, the kind and the wheel movement. Kind 1 is a press, 2 a
	// release and 3 a tick with the button held. Buttons arrive as bits, so the engine's button 3
	// becomes 4.
	Run("qzl.register_mouseclick(record)");
	Engine().onMouseMove(100, 90);
	EXPECT_EQ(Calls(), "");
	Tick();
	EXPECT_EQ(Calls(), "");
	Engine().onMouseDown(100, 90, 3);
	EXPECT_EQ(Calls(), "100 90 4 1 0");
	Tick();
	EXPECT_EQ(Calls(), "100 90 4 3 0");
	Engine().onMouseMove(110, 95);
	// Moving makes no call of its own; the next tick reports the held button at the new position.
	EXPECT_EQ(Calls(), "");
	Tick();
	EXPECT_EQ(Calls(), "110 95 4 3 0");
	Engine().onMouseUp(110, 95, 3);
	EXPECT_EQ(Calls(), "110 95 4 2 0");
	Tick();
	EXPECT_EQ(Calls(), "");
	Engine().onMouseDown(120, 96, 1);
	Engine().onMouseUp(120, 96, 1);
	EXPECT_EQ(Calls(), "120 96 1 1 0;120 96 1 2 0");
	Engine().onMouseWheel(120, 96, -2);
	// A wheel turn has button and kind 0, and only the last number tells it apart.
	EXPECT_EQ(Calls(), "120 96 0 0 -2");
}

TEST_F(EventCompatibilityTest, FocusLossReleasesOnlyAHeldButton)
{
	Run("qzl.register_mouseevent(record)");
	controller->GetView()->DispatchBlur();
	EXPECT_EQ(Calls(), "");
	Engine().onMouseDown(50, 60, 2);
	controller->GetView()->DispatchBlur();
	// The first blur found no button held and stayed silent. This one reports kind 4 with
	// everything else 0, and it ends the holding, so the tick below adds nothing.
	EXPECT_EQ(Calls(), "50 60 2 1 0;0 0 0 4 0");
	Tick();
	EXPECT_EQ(Calls(), "");
}

TEST_F(EventCompatibilityTest, LeavingTheZoomWindowKeepsTheButtonHeld)
{
	Run("qzl.register_mouseclick(record)");
	Engine().onMouseDown(50, 60, 3);
	// Leaving the zoom window arrives as a mouse-up with its own reason and is passed on as kind
	// 5.
	controller->MouseUp(55, 61, 3, MouseUpEvent::LEFT_ZOOM);
	EXPECT_EQ(Calls(), "50 60 4 1 0;55 61 4 5 0");
	Tick();
	// The button still counts as held. The position is the one from the press, because the
	// mouse-up didn't move it.
	EXPECT_EQ(Calls(), "50 60 4 3 0");
}

TEST_F(EventCompatibilityTest, TheHandlersResultCancelsTheEvent)
{
	// Returns false for a press and true for anything else, so the first event is cancelled and
	// the second goes through.
	Run("qzl.register_mouseclick(function(x, y, button, kind) record(kind) return kind ~= 1 end)");
	MouseDownEvent down(10, 10, 1);
	EXPECT_FALSE(Lua().HandleEvent(int(EventType::mousedown), down));
	MouseUpEvent up(10, 10, 1, MouseUpEvent::RELEASED);
	EXPECT_TRUE(Lua().HandleEvent(int(EventType::mouseup), up));
	EXPECT_EQ(Calls(), "1;2");
}

TEST_F(EventCompatibilityTest, KeysGiveTextWithShiftAndTheOldKeyNumbers)
{
	Run("qzl.register_keypress(record)");
	struct Case
	{
		int key;
		int scan;
		bool shift;
		std::string pressed;
		std::string released;
	};
	// Each expected text holds the character, the key number, the modifiers and 1 for a press or 2
	// for a release. Shift changes the character on the press only: '1' gives "!" and then "1".
	// Keys without a character leave the first part empty, hence the leading space, and use the
	// older numbers 273 and 304.
	for (const Case &row : {
			 Case{ 'a', 4, false, "a 97 0 1", "a 97 0 2" },
			 Case{ 'a', 4, true, "A 97 1 1", "a 97 1 2" },
			 Case{ '1', 30, true, "! 49 1 1", "1 49 1 2" },
			 Case{ '\'', 52, true, "\" 39 1 1", "' 39 1 2" },
			 Case{ '\\', 49, true, "| 92 1 1", "\\ 92 1 2" },
			 Case{ UP_ARROW_KEY, UP_ARROW_SCAN, false, " 273 0 1", " 273 0 2" },
			 Case{ LEFT_SHIFT_KEY, LEFT_SHIFT_SCAN, true, " 304 1 1", " 304 1 2" },
		 })
	{
		SCOPED_TRACE(row.pressed);
		// The front end's modifier state and the shift flag of the event are kept in agreement, as
		// they would be for a real key press.
		frontEnd.SetModifiers(row.shift ? SHIFT_MODIFIER : 0);
		Engine().onKeyPress(row.key, row.scan, false, row.shift, false, false);
		EXPECT_EQ(Calls(), row.pressed);
		Engine().onKeyPress(row.key, row.scan, true, row.shift, false, false);
		// A repeated press must not reach the handler.
		EXPECT_EQ(Calls(), "");
		Engine().onKeyRelease(row.key, row.scan, false, row.shift, false, false);
		EXPECT_EQ(Calls(), row.released);
	}
}

TEST_F(EventCompatibilityTest, AFunctionIsRegisteredOnceUnderEitherName)
{
	// Both names share one list, and adding a function that is already there changes nothing, so
	// each event below is recorded once.
	Run("qzl.register_mouseclick(record) qzl.register_mouseevent(record) "
		"qzl.register_keypress(record) qzl.register_keyevent(record)");
	Engine().onMouseDown(30, 40, 1);
	Engine().onKeyPress('x', 27, false, false, false, false);
	EXPECT_EQ(Calls(), "30 40 1 1 0;x 120 0 1");
	// Each function is removed under the other name from the one that could have added it last or
	// first; one removal must be enough.
	Run("qzl.unregister_mouseevent(record) qzl.unregister_keypress(record)");
	// The button pressed above is still held, so a handler left behind would show up in this tick.
	Tick();
	Engine().onMouseUp(30, 40, 1);
	Engine().onKeyPress('x', 27, false, false, false, false);
	EXPECT_EQ(Calls(), "");
	Run("qzl.register_keypress(record) qzl.register_mouseclick(record)");
	Engine().onKeyRelease('x', 27, false, false, false, false);
	Engine().onMouseWheel(30, 40, 1);
	EXPECT_EQ(Calls(), "x 120 0 2;30 40 0 0 1");
}

TEST_F(EventCompatibilityTest, StepFunctionsRunEveryFrameUntilUnregistered)
{
	Run("qzl.register_step(function() record('step') end)");
	Run("function second() record('second') end qzl.register_step(second)");
	Tick();
	EXPECT_EQ(Calls(), "step;second");
	// Removing a function that was never registered for mouse or key events must pass quietly. The
	// unnamed step function can't be passed to unregister and keeps running.
	Run("qzl.unregister_step(second) qzl.unregister_mouseclick(second) qzl.unregister_keyevent(second)");
	Tick();
	EXPECT_EQ(Calls(), "step");
}

TEST_F(EventCompatibilityTest, RegisteringAnythingButAFunctionIsAnError)
{
	for (const char *line : { "qzl.register_mouseclick(5)", "qzl.register_keypress()", "qzl.register_step('f')" })
	{
		SCOPED_TRACE(line);
		int result = 0;
		EXPECT_NE(Run(line, &result).find("bad argument #"), std::string::npos);
		EXPECT_NE(result, 0);
	}
	Engine().onMouseDown(30, 40, 1);
	Tick();
	// Had a refused value been added to its list all the same, the click or the tick would have
	// tried to call it and logged this error.
	EXPECT_EQ(LogText().find("attempt to call"), std::string::npos);
}
}
