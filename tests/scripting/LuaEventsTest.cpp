// Script events: handler lists in registration order, cancelling, changes to a list during its dispatch,
// failing handlers, and the arguments that each kind of event hands to its handlers.
#include "ScriptTestSupport.h"

#include "scripting/Event.h"

namespace
{
// Sends one fixed key press through the interface and returns its answer: true lets the press go
// on to the game, false means a handler cancelled it. Tests that only count handler calls ignore
// the result.
bool PressKey(LuaScriptInterface &lua)
{
	KeyEvent event(97, 4, false, true, false, false);
	return lua.HandleEvent(int(EventType::keypress), event);
}

TEST_F(ScriptTest, WithoutHandlersEveryEventReachesTheGame)
{
	// With no handler there is nothing that could return false, so the answer must be true for
	// input and tick events alike.
	EXPECT_TRUE(PressKey(Lua()));
	TickEvent tick;
	EXPECT_TRUE(Lua().HandleEvent(int(EventType::tick), tick));
}

TEST_F(ScriptTest, AHandlerReturningFalseCancelsTheRest)
{
	// The string records which handlers ran and in what order. The first handler's false must stop
	// the dispatch, so the result is "a" and not "ab".
	Run("calls = '' "
		"evt.register(evt.keypress, function() calls = calls .. 'a' return false end) "
		"evt.register(event.keypress, function() calls = calls .. 'b' end)");
	EXPECT_FALSE(PressKey(Lua()));
	EXPECT_EQ(Run("calls"), "a");
}

TEST_F(ScriptTest, HandlersReturningNilOrTrueLetTheEventThrough)
{
	// Only an explicit false cancels. The second handler returns nothing, which counts the same as
	// true, so both run and the press goes through.
	Run("calls = '' "
		"evt.register(evt.keypress, function() calls = calls .. 'a' return true end) "
		"evt.register(evt.keypress, function() calls = calls .. 'b' end)");
	EXPECT_TRUE(PressKey(Lua()));
	EXPECT_EQ(Run("calls"), "ab");
}

TEST_F(ScriptTest, ListChangesDuringADispatchTakeEffectByPosition)
{
	// The function is a global so that it can name itself when it unregisters. On the first press
	// it removes itself from position 1, the list closes up, and the dispatch goes on at position
	// 2, which now holds '3'. So '2' is skipped and the result is "13". The second press finds the
	// list at rest and adds "23".
	Run("calls = '' "
		"function first() calls = calls .. '1' evt.unregister(evt.keypress, first) end "
		"evt.register(evt.keypress, first) "
		"evt.register(evt.keypress, function() calls = calls .. '2' end) "
		"evt.register(evt.keypress, function() calls = calls .. '3' end)");
	PressKey(Lua());
	EXPECT_EQ(Run("calls"), "13");
	PressKey(Lua());
	EXPECT_EQ(Run("calls"), "1323");
}

TEST_F(ScriptTest, UnregisteringRemovesEveryEntryOfTheFunction)
{
	// Registering the same function twice makes two entries, so one press counts 2. A single
	// unregister removes both, and the next press leaves the count at 2.
	Run("count = 0 function f() count = count + 1 end "
		"evt.register(evt.keypress, f) evt.register(evt.keypress, f)");
	PressKey(Lua());
	EXPECT_EQ(Run("count"), "2");
	Run("evt.unregister(evt.keypress, f)");
	PressKey(Lua());
	EXPECT_EQ(Run("count"), "2");
}

TEST_F(ScriptTest, UnknownEventNumbersAreAcceptedAndNeverCalled)
{
	Run("called = false");
	// Registering hands the function back even when no event has the number 42.
	EXPECT_EQ(Run("type(evt.register(42, function() called = true end))"), "function");
	PressKey(Lua());
	Lua().FrameTick();
	EXPECT_EQ(Run("called"), "false");
}

TEST_F(ScriptTest, WrongRegistrationArgumentsAreScriptErrors)
{
	int result = 0;
	EXPECT_NE(Run("evt.register('x', print)", &result).find("bad argument #1"), std::string::npos);
	EXPECT_NE(Run("evt.register(1, 2)", &result).find("bad argument #2"), std::string::npos);
	EXPECT_NE(result, 0);
}

TEST_F(ScriptTest, AFailingTickHandlerIsLoggedEachFrameAndStaysRegistered)
{
	// The counter is raised before the error, so it counts calls although each one fails. Level 0
	// keeps the script position out of the message.
	Run("ticks = 0 evt.register(evt.tick, function() ticks = ticks + 1 error('tick failed', 0) end)");
	Lua().FrameTick();
	Lua().FrameTick();
	EXPECT_EQ(Run("ticks"), "2");
	std::string log = LogText();
	size_t first = log.find("tick failed");
	ASSERT_NE(first, std::string::npos) << log;
	// The second search starts one character past the first match, so the same occurrence cannot
	// count twice.
	EXPECT_NE(log.find("tick failed", first + 1), std::string::npos) << log;
}

TEST_F(ScriptTest, EachEventKindHandsItsValuesToTheHandler)
{
	// One variadic handler per kind writes its name and arguments as a line. The count from select
	// includes nil arguments, and the inner parentheses keep just the i-th value. The random order
	// of pairs does no harm, as lines are added in the order of dispatch.
	Run("seen = {} for name, number in pairs({ keypress = evt.keypress, textinput = evt.textinput, "
		"mousedown = evt.mousedown, mouseup = evt.mouseup, mousemove = evt.mousemove, mousewheel = evt.mousewheel, "
		"blur = evt.blur }) do evt.register(number, function(...) "
		"local parts = { name } for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end "
		"seen[#seen + 1] = table.concat(parts, ' ') end) end");
	KeyEvent key(97, 4, true, false, true, false);
	TextInputEvent text(String(U"\u00e4"));
	MouseDownEvent down(10, 20, 1);
	MouseUpEvent up(0, 0, 0, MouseUpEvent::FOCUS_LOST);
	MouseMoveEvent move(5, 6, -1, 2);
	MouseWheelEvent wheel(7, 8, -3);
	BlurEvent blur;
	Lua().HandleEvent(int(EventType::keypress), key);
	Lua().HandleEvent(int(EventType::textinput), text);
	Lua().HandleEvent(int(EventType::mousedown), down);
	Lua().HandleEvent(int(EventType::mouseup), up);
	Lua().HandleEvent(int(EventType::mousemove), move);
	Lua().HandleEvent(int(EventType::mousewheel), wheel);
	Lua().HandleEvent(int(EventType::blur), blur);
	// The umlaut arrives as its two UTF-8 bytes, the lost focus as 1, and blur brings no
	// arguments, so its line is the bare name.
	EXPECT_EQ(Run("table.concat(seen, '|')"), "keypress 97 4 true false true false|textinput \xc3\xa4|"
											  "mousedown 10 20 1|mouseup 0 0 0 1|mousemove 5 6 -1 2|"
											  "mousewheel 7 8 -3|blur");
}

TEST_F(ScriptTest, TheEventTableHoldsTheEventNumbers)
{
	EXPECT_EQ(Run("evt.keypress, evt.keyrelease, evt.textinput, evt.mousedown, evt.mouseup, evt.mousemove, "
				  "evt.mousewheel, evt.tick, evt.blur, evt.close, event == evt"),
		"0, 1, 2, 3, 4, 5, 6, 7, 8, 9, true");
	frontEnd.SetModifiers(0x41);
	frontEnd.SetModifiers(0x41);
	// 0x41 is 4 * 16 + 1 = 65, which the script gets as a plain number.
	EXPECT_EQ(Run("evt.getmodifiers()"), "65");
}
}
