// The widget classes and the "interface" table: construction, properties, argument errors, and widgets on the
// game screen with their callbacks, placement and collection.
#include "ScriptComponentSupport.h"

#include <regex>

namespace
{
using LuaInterfaceTest = ScriptComponentTest;

// Both construction forms are covered, and they differ in one slot: a dot call drops its first
// argument, so Button.new(5, 6) gives position 6, 0, while Button:new passes the class there and
// keeps 5, 6.
TEST_F(LuaInterfaceTest, ClassesConstructFromTheirArgumentsAndDefaults)
{
	// Arguments are limited on construction too: a progress of 250 reads back as 100. The single
	// byte '\xff' comes back as the two UTF-8 bytes of U+00FF, so a text may grow on its way
	// through a widget.
	ExpectResults({
		{ "return select('#', Button.new())", "0" },
		{ "local b = Button() local x, y = b:position() local w, h = b:size() return x, y, w, h, '[' .. b:text() .. ']'",
			"0, 0, 10, 10, []" },
		{ "return Button.new(5, 6):position()", "6, 0" },
		{ "local b = Button:new(5, 6, 70, 8, 'Go') local x, y = b:position() local w, h = b:size() "
		  "return x, y, w, h, b:text()",
			"5, 6, 70, 8, Go" },
		{ "return Label(1, 2, 3, 4, 'hi'):text()", "hi" },
		{ "return Textbox(1, 2, 3, 4, 'abc', 'type here'):text()", "abc" },
		{ "local c = Checkbox(0, 0, 10, 10, 'Tick') return c:text(), c:checked()", "Tick, false" },
		{ "local s = Slider() return s:steps(), s:value()", "10, 0" },
		{ "return Slider(0, 0, 10, 10, 4):steps()", "4" },
		{ "local p = ProgressBar() return p:progress(), '[' .. p:status() .. ']'", "0, []" },
		{ "local p = ProgressBar(0, 0, 10, 10, 250, 'Busy') return p:progress(), p:status()", "100, Busy" },
		{ "return getmetatable(Button()) == Button, Button.new == Button.new", "true, true" },
		{ "return type(Window), type(ProgressBar), interface == ui", "table, table, true" },
		{ "return Label(0, 0, 10, 10, '\\xff'):text() == '\\xc3\\xbf'", "true" },
	});
	// The address differs between runs, so the text is matched against a pattern. regex_match has
	// to cover the whole string, which also rules out extra text around it.
	std::string text = Run("return tostring(Button())");
	EXPECT_TRUE(std::regex_match(text, std::regex(R"(Button \(0x[0-9a-f]+\))"))) << text;
}

// One method both reads and writes a property: a call without arguments reads it, and a call with
// one sets it and returns no values.
TEST_F(LuaInterfaceTest, PropertiesReadBackAsTheWidgetsKeepThem)
{
	// A slider's value is held between 0 and its step count, so lowering the steps to 5 pulls a
	// value of 8 down to 5. Progress is capped at 100 but keeps -1. Coordinates keep their low 32
	// bits: 2^40 + 3 becomes 3 and 2^31 becomes -2147483648, while infinity and NaN become 0. For
	// checked, Lua truth decides, so 0 is true and an explicit nil is false.
	ExpectResults({
		{ "local s = Slider() s:value(15) return s:value()", "10" },
		{ "local s = Slider() s:value(-4) return s:value()", "0" },
		{ "local s = Slider() s:value('x') return s:value()", "0" },
		{ "local s = Slider() s:steps(-3) return s:steps()", "0" },
		{ "local s = Slider() s:value(8) s:steps(5) return s:value()", "5" },
		{ "local p = ProgressBar() p:progress(250) return p:progress()", "100" },
		{ "local p = ProgressBar() p:progress(-1) return p:progress()", "-1" },
		{ "local p = ProgressBar() p:status(42) return p:status()", "42" },
		{ "local c = Checkbox() c:checked(0) return c:checked()", "true" },
		{ "local c = Checkbox() c:checked(nil) return c:checked()", "false" },
		{ "local b = Button() b:visible(false) b:enabled(false) return b:visible(), b:enabled()", "false, false" },
		{ "local t = Textbox() t:readonly(true) t:text(7) return t:readonly(), t:text()", "true, 7" },
		{ "local l = Label() l:text(12) return l:text()", "12" },
		{ "local b = Button() b:text('Again') return b:text()", "Again" },
		{ "local b = Button() b:position(1/0, 0/0) return b:position()", "0, 0" },
		{ "local b = Button() b:position(2^40 + 3, -7) b:size(-5, 2^31) local x, y = b:position() "
		  "return x, y, b:size()",
			"3, -7, -5, -2147483648" },
		{ "local b = Button() return select('#', b:action(nil)), select('#', b:position(1, 2))", "0, 0" },
		{ "local l = Label(0, 0, 10, 10, 'keep') pcall(l.text, l, {}) return l:text()", "keep" },
	});
}

TEST_F(LuaInterfaceTest, BadArgumentsRaiseTheEnginesArgumentErrors)
{
	// A colon call does not count the object, so Label():size(1) lacks argument #2. With a dot
	// call, a wrong object is itself reported as argument #1. Button's text refuses a number that
	// Label's and Textbox's accept. A missing action is an error, whereas an explicit nil clears
	// it. The constructor rows give just the end of the message, without a position.
	ExpectErrors({
		{ "Button():action()", "bad argument #1 to 'action' (function expected, got no value)" },
		{ "Button():action(5)", "bad argument #1 to 'action' (function expected, got number)" },
		{ "Checkbox():action('f')", "bad argument #1 to 'action' (function expected, got string)" },
		{ "Slider():onValueChanged({})", "bad argument #1 to 'onValueChanged' (function expected, got table)" },
		{ "Textbox():onTextChanged(true)", "bad argument #1 to 'onTextChanged' (function expected, got boolean)" },
		{ "Button():text(5)", "bad argument #1 to 'text' (string expected, got number)" },
		{ "Label():text({})", "bad argument #1 to 'text' (string expected, got table)" },
		{ "Checkbox():text(true)", "bad argument #1 to 'text' (string expected, got boolean)" },
		{ "ProgressBar():status(nil)", "bad argument #1 to 'status' (string expected, got nil)" },
		{ "Button():visible(1)", "bad argument #1 to 'visible' (boolean expected, got number)" },
		{ "Button():enabled('yes')", "bad argument #1 to 'enabled' (boolean expected, got string)" },
		{ "Textbox():readonly(0)", "bad argument #1 to 'readonly' (boolean expected, got number)" },
		{ "Button():position('a', 1)", "bad argument #1 to 'position' (number expected, got string)" },
		{ "Label():size(1)", "bad argument #2 to 'size' (number expected, got no value)" },
		{ "Button.action(Label(), print)", "bad argument #1 to 'action' (Button expected, got userdata)" },
		{ "Label.text(5)", "bad argument #1 to 'text' (Label expected, got number)" },
		{ "Button(1, 'x')", "(number expected, got string)" },
		{ "Slider(0, 0, 10, 10, {})", "(number expected, got table)" },
		{ "Label(0, 0, 10, 10, {})", "(string expected, got table)" },
		{ "ui.addComponent(Window())", "bad argument #1 to 'addComponent' (Component)" },
		{ "ui.removeComponent(5)", "bad argument #1 to 'removeComponent' (Component)" },
		{ "ui.addComponent()", "bad argument #1 to 'addComponent' (Component)" },
	});
}

TEST_F(LuaInterfaceTest, AButtonOnTheGameScreenCallsItsActionWithItself)
{
	// The game screen may hold components of its own, so the counts are compared with this
	// starting value.
	int before = ViewComponentCount();
	// Adding the same button twice must leave one entry; a second one would raise the count by 2.
	Run("b = Button(100, 100, 40, 20, 'Press') clicks = 0 "
		"b:action(function(self) clicks = clicks + 1 same = self == b end) ui.addComponent(b) ui.addComponent(b)");
	EXPECT_EQ(ViewComponentCount(), before + 1);
	Click(110, 105);
	EXPECT_EQ(Run("return clicks, same"), "1, true");
	// With 3 as the third argument, a click on the same spot must not run the action, so clicks
	// stays at 1.
	Click(110, 105, 3);
	EXPECT_EQ(Run("return clicks"), "1");
	// The counter goes up before the error is raised, so 1 + 2 = 3 shows that both clicks reached
	// the action and that the first failure did not detach it.
	Run("b:action(function() clicks = clicks + 1 error('boom') end)");
	Click(110, 105);
	Click(110, 105);
	EXPECT_EQ(Run("return clicks"), "3");
	std::string log = LogText();
	size_t first = log.find("boom");
	ASSERT_NE(first, std::string::npos) << log;
	// Searching on from first + 1 demands a second "boom", so the second failure has to be logged
	// as well.
	EXPECT_NE(log.find("boom", first + 1), std::string::npos) << log;
	Run("b:action(nil)");
	Click(110, 105);
	EXPECT_EQ(Run("return clicks"), "3");
	// Removing a button that is already gone is accepted and must not take another component off
	// the screen.
	Run("ui.removeComponent(b) ui.removeComponent(b)");
	EXPECT_EQ(ViewComponentCount(), before);
}

TEST_F(LuaInterfaceTest, WidgetCallbacksGetTheirObjectAndState)
{
	// The callback stores what it receives in a global, because a later Run has to read it after
	// the click.
	Run("c = Checkbox(100, 100, 40, 16, 'Tick') c:action(function(self, state) got = { self == c, state } end) "
		"ui.addComponent(c)");
	Click(105, 105);
	EXPECT_EQ(Run("return got[1], got[2]"), "true, true");
	Click(105, 105);
	EXPECT_EQ(Run("return got[2]"), "false");
	Run("t = Textbox(100, 130, 60, 16, '') t:onTextChanged(function(self) changes = (changes or 0) + 1 "
		"text = self:text() end) ui.addComponent(t)");
	// The click gives the textbox the focus; without it the typed text would not reach this
	// widget.
	Click(110, 135);
	ui::Engine::Instance().onTextInput(String("ab"));
	// Two characters arriving in one input event make one callback, and the text read inside it
	// already holds both.
	EXPECT_EQ(Run("return changes, text"), "1, ab");
	Run("s = Slider(100, 160, 100, 10, 10) s:onValueChanged(function(self, value) moved = { self == s, value } end) "
		"ui.addComponent(s)");
	Click(180, 165);
	// The click lies 80 pixels into a slider 100 pixels wide with 10 steps. The check asks for a
	// value above 5, not an exact one, so the rounding near the knob stays free.
	EXPECT_EQ(Run("return moved[1], moved[2] == s:value(), s:value() > 5"), "true, true, true");
}

TEST_F(LuaInterfaceTest, ARemovedWidgetIsCollectedOnceTheScriptDropsIt)
{
	// The weak table does not keep the button alive. Once b is nil, what still holds it is its
	// place on the screen. Lua frees an object with a finalizer one cycle after finalizing it,
	// hence two collections.
	Run("weak = setmetatable({}, { __mode = 'v' }) b = Button(100, 100, 40, 20) weak[1] = b ui.addComponent(b) "
		"b = nil collectgarbage() collectgarbage()");
	EXPECT_EQ(Run("return weak[1] ~= nil"), "true");
	Run("ui.removeComponent(weak[1]) collectgarbage() collectgarbage()");
	EXPECT_EQ(Run("return weak[1] == nil"), "true");
}

// The toolkit still uses the button on its way out of the click: it is deleted after that dispatch.
TEST_F(LuaInterfaceTest, AnActionThatRemovesAndDropsItsOwnButtonEndsCleanly)
{
	int before = ViewComponentCount();
	// Both b and the parameter self are cleared before collecting, since either would keep the
	// button alive. gone is worked out inside the callback, so the Lua object must vanish while
	// the click is still being dispatched.
	Run("weak = setmetatable({}, { __mode = 'v' }) b = Button(100, 100, 40, 20) weak[1] = b "
		"b:action(function(self) ui.removeComponent(self) b = nil self = nil collectgarbage() collectgarbage() "
		"gone = weak[1] == nil end) ui.addComponent(b)");
	Click(110, 105);
	EXPECT_EQ(Run("return gone"), "true");
	EXPECT_EQ(ViewComponentCount(), before);
	// Two frames and a click on the vacated spot give a leftover pointer to the deleted button the
	// chance to be used. No expectation follows: getting through them is the test.
	Frame();
	Frame();
	Click(110, 105);
}
}
