// Script windows on the engine's stack: construction, position and size, showing and closing, the events and
// the arguments their functions get, components inside, and windows collected on the stack or in their events.
#include "ScriptComponentSupport.h"

#include "gui/toolkit/Engine.h"

namespace
{
// Drives script windows on a real engine, from console lines on one side and engine calls on the
// other. Run executes Lua that creates, shows or drops windows; Frame, Click and direct calls on
// the engine then deliver input, and Lua globals or the engine's stack show what happened. Each
// test starts with the game view on top, so the covered window count equals the number of script
// windows on the stack. Lua globals such as w carry windows from one Run to the next and keep them
// from being collected.
class LuaWindowTest : public ScriptComponentTest
{
protected:
	// The game screen's first frame offers the desktop integration on a first run: that dialog goes first.
	void SetUp() override
	{
		ScriptComponentTest::SetUp();
		Frame();
		// The dialog appears only during the frame above, so this check has to follow it.
		if (!GameViewOnTop())
		{
			DismissTopWindow();
		}
	}
	ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	bool GameViewOnTop()
	{
		return Engine().GetTopWindow() == controller->GetView();
	}
	uint32_t PixelAt(int x, int y)
	{
		// Pixels lie row by row, WINDOWW to a row. The mask drops the top byte, so colours compare
		// as plain 0xRRGGBB.
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
};

TEST_F(LuaWindowTest, WindowsKeepTheirPositionAndSizeWithinBounds)
{
	// Out-of-range constructor arguments fall back to the defaults, so 0, -5, 3, 3 gives 1, 1, 10,
	// 10, while a failed setter leaves the old values. The position goes through locals because
	// Lua cuts a call in the middle of a return list to one value.
	ExpectResults({
		{ "local w = Window() local x, y = w:position() return x, y, w:size()", "1, 1, 10, 10" },
		{ "local w = Window(0, -5, 3, 3) local x, y = w:position() return x, y, w:size()", "1, 1, 10, 10" },
		{ "local w = Window(-1, -1, 200, 100) local x, y = w:position() return x, y, w:size()", "-1, -1, 200, 100" },
		{ "local w = Window() w:position(5, 6) w:size(20, 30) local x, y = w:position() return x, y, w:size()",
			"5, 6, 20, 30" },
		{ "local w = Window(3, 4, 50, 60) pcall(w.position, w, 0, 5) pcall(w.size, w, 9, 50) "
		  "local x, y = w:position() return x, y, w:size()",
			"3, 4, 50, 60" },
	});
	struct Failure
	{
		const char *line;
		const char *message;
	};
	// These messages must match as a whole. The pair -1,-1 is valid in the constructor but refused
	// by position, and the NaN from 0/0 shows up as 0.
	for (const Failure &failure : std::initializer_list<Failure>{
			 { "Window():position(0, 5)", "Invalid position: '0,5'" },
			 { "Window():position(-1, -1)", "Invalid position: '-1,-1'" },
			 { "Window():position(5, 0/0)", "Invalid position: '5,0'" },
			 { "Window():size(9, 50)", "Invalid size: '9,50'" },
			 { "Window():size(50, -2^31)", "Invalid size: '50,-2147483648'" },
		 })
	{
		int status = 0;
		EXPECT_EQ(Run(std::string("local _ = ") + failure.line, &status), failure.message) << failure.line;
		EXPECT_NE(status, 0);
	}
	// With a colon call the window itself is not counted, so the missing height in size(20) is
	// argument 2. The dot call to Window.onDraw passes the Button as the window, hence argument 1.
	ExpectErrors({
		{ "Window():position('a', 1)", "bad argument #1 to 'position' (number expected, got string)" },
		{ "Window():size(20)", "bad argument #2 to 'size' (number expected, got no value)" },
		{ "Window():onTick(5)", "bad argument #1 to 'onTick' (function expected, got number)" },
		{ "Window():onKeyPress()", "bad argument #1 to 'onKeyPress' (function expected, got no value)" },
		{ "Window():addComponent(Window())", "bad argument #1 to 'addComponent' (Component)" },
		{ "Window():removeComponent('b')", "bad argument #1 to 'removeComponent' (Component)" },
		{ "Window.onDraw(Button(), print)", "bad argument #1 to 'onDraw' (Window expected, got userdata)" },
		{ "Window(1, 'x')", "(number expected, got string)" },
		{ "ui.showWindow(Button())", "bad argument #1 to 'showWindow' (Window expected, got userdata)" },
		{ "ui.closeWindow()", "bad argument #1 to 'closeWindow' (Window expected, got no value)" },
	});
}

TEST_F(LuaWindowTest, ShowingAndClosingMoveTheWindowOnTheStackOnce)
{
	// The second showWindow must not push w again: the count below is 1, not 2.
	Run("w = Window(-1, -1, 200, 100) other = Window(10, 10, 50, 50) ui.showWindow(w) ui.showWindow(w)");
	EXPECT_FALSE(GameViewOnTop());
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
	// The -1 coordinates are replaced by real ones on showing: a 200 by 100 window lands at 214,
	// 162.
	EXPECT_EQ(Run("local x, y = w:position() return x, y"), "214, 162");
	// Closing a window that is not shown does nothing, and showing w while other covers it neither
	// adds nor raises it.
	Run("ui.closeWindow(other) ui.showWindow(other) ui.showWindow(w)");
	EXPECT_EQ(Engine().CoveredWindowCount(), 2);
	// Only the top window can be closed: w lies under other here, so the count stays 2.
	Run("ui.closeWindow(w)");
	EXPECT_EQ(Engine().CoveredWindowCount(), 2);
	Run("ui.closeWindow(other) ui.closeWindow(w)");
	EXPECT_TRUE(GameViewOnTop());
	Run("ui.showWindow(w)");
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
}

TEST_F(LuaWindowTest, EventsReachTheScriptWithTheirArguments)
{
	// Each handler appends its event's name and arguments to calls as one string. The tick is kept
	// apart because its argument varies from run to run, so only its count and type are checked.
	Run("calls = {} function record(name) return function(...) local parts = { name } "
		"for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end "
		"calls[#calls + 1] = table.concat(parts, ' ') end end "
		"w = Window(100, 100, 200, 100) "
		"for _, name in ipairs({ 'onInitialized', 'onExit', 'onDraw', 'onFocus', 'onBlur', 'onTryExit', "
		"'onTryOkay', 'onMouseMove', 'onMouseDown', 'onMouseUp', 'onMouseWheel', 'onKeyPress', 'onKeyRelease' }) do "
		"w[name](w, record(name)) end "
		"w:onTick(function(dt) ticks = (ticks or 0) + 1 step = type(dt) end) ui.showWindow(w)");
	// Reading also empties the list, so each check sees just the events since the one before.
	auto calls = [&] {
		std::string all = Run("local text = table.concat(calls, ';') calls = {} return text");
		return all;
	};
	EXPECT_EQ(calls(), "");
	Frame();
	EXPECT_EQ(calls(), "onDraw");
	EXPECT_EQ(Run("return ticks, step"), "1, number");
	// This sets a known previous pointer position, and its own events are thrown away. The next
	// move to 150, 120 then has the deltas 50 and 20.
	Engine().onMouseMove(100, 100);
	calls();
	Engine().onMouseMove(150, 120);
	Engine().onMouseDown(150, 120, 1);
	Engine().onMouseUp(150, 120, 3);
	Engine().onMouseWheel(150, 120, -1);
	// Positions are screen points, not relative to the window's corner at 100, 100.
	EXPECT_EQ(calls(), "onMouseMove 150 120 50 20;onMouseDown 150 120 1;onMouseUp 150 120 3;"
					   "onMouseWheel 150 120 -1");
	// Of the four flags the script gets the last three: true, true, false, true arrives as true
	// false true. Keys 27 and 13 raise onTryExit and onTryOkay after their key press.
	Engine().onKeyPress('a', 4, true, true, false, true);
	Engine().onKeyRelease('a', 4, false, false, true, false);
	Engine().onKeyPress(27, 41, false, false, false, false);
	Engine().onKeyPress(13, 40, false, false, false, false);
	EXPECT_EQ(calls(), "onKeyPress 97 4 true false true;onKeyRelease 97 4 false true false;"
					   "onKeyPress 27 41 false false false;onTryExit;onKeyPress 13 40 false false false;onTryOkay");
	EXPECT_FALSE(GameViewOnTop());
	// Covering w and uncovering it gives onBlur, then onFocus and a mouse move with zero deltas at
	// the last pointer position.
	Run("w2 = Window(5, 5, 20, 20) ui.showWindow(w2) ui.closeWindow(w2)");
	Engine().Exit();
	EXPECT_EQ(calls(), "onBlur;onFocus;onMouseMove 150 120 0 0;onExit");
}

TEST_F(LuaWindowTest, TheFrameIsDrawnBeforeTheScriptAndTheComponents)
{
	Run("w = Window(100, 100, 200, 100) w:onDraw(function() drawn = true end) ui.showWindow(w)");
	Frame();
	EXPECT_EQ(Run("return drawn"), "true");
	// The script draws nothing, so the white corners come from the window itself. The last pixel
	// inside is 100 + 200 - 1 = 299 across and 100 + 100 - 1 = 199 down.
	EXPECT_EQ(PixelAt(100, 100), 0xFFFFFFu);
	EXPECT_EQ(PixelAt(299, 199), 0xFFFFFFu);
	EXPECT_EQ(PixelAt(99, 99), 0u);
	EXPECT_EQ(PixelAt(150, 150), 0u);
}

TEST_F(LuaWindowTest, AFailingCallbackIsLoggedEveryFrameAndTheWindowGoesOn)
{
	Run("w = Window(100, 100, 200, 100) w:onTick(function() ticks = (ticks or 0) + 1 error('tick failed') end) "
		"ui.showWindow(w)");
	Frame();
	Frame();
	EXPECT_EQ(Run("return ticks"), "2");
	std::string log = LogText();
	// Searching again from just past the first match proves that the second frame's failure was
	// logged too.
	size_t first = log.find("tick failed");
	ASSERT_NE(first, std::string::npos) << log;
	EXPECT_NE(log.find("tick failed", first + 1), std::string::npos) << log;
	// An error value that is a table without a __tostring must still give a log line.
	Run("w:onTick(function() error(setmetatable({}, {})) end)");
	Frame();
	EXPECT_NE(LogText().find("table: "), std::string::npos);
	EXPECT_FALSE(GameViewOnTop());
}

TEST_F(LuaWindowTest, ComponentsInAWindowAreHeldUntilRemoved)
{
	// The weak table does not keep the button alive, so after b = nil only the window holds it.
	// Adding it twice must count once.
	Run("weak = setmetatable({}, { __mode = 'v' }) w = Window(100, 100, 200, 100) "
		"b = Button(10, 10, 50, 20, 'In') weak[1] = b b:action(function(self) pressed = self == weak[1] end) "
		"w:addComponent(b) w:addComponent(b) b = nil collectgarbage() collectgarbage() ui.showWindow(w)");
	// This raw pointer stays valid to the end of the test because the global w still holds the
	// window.
	ui::Window *top = Engine().GetTopWindow();
	EXPECT_EQ(top->GetComponentCount(), 1);
	// The button starts at 100 + 10 = 110 both ways and is 50 by 20, so 115, 115 hits it.
	Click(115, 115);
	EXPECT_EQ(Run("return pressed"), "true");
	Run("w:removeComponent(weak[1]) collectgarbage() collectgarbage()");
	EXPECT_EQ(Run("return weak[1] == nil"), "true");
	EXPECT_EQ(top->GetComponentCount(), 0);
}

// The engine does not keep script windows alive: a collected one leaves the stack wherever it lies.
TEST_F(LuaWindowTest, ACollectedWindowLeavesTheStackWhereverItLies)
{
	Run("below = Window(10, 10, 50, 50) below:addComponent(Label(1, 1, 20, 10, 'kept')) above = Window(20, 20, 50, 50) "
		"ui.showWindow(below) ui.showWindow(above)");
	EXPECT_EQ(Engine().CoveredWindowCount(), 2);
	// Here the collected window lies under another one; further down it is the top one.
	Run("below = nil collectgarbage() collectgarbage()");
	EXPECT_EQ(Engine().CoveredWindowCount(), 1);
	Run("ui.closeWindow(above)");
	EXPECT_TRUE(GameViewOnTop());
	Run("ui.showWindow(above) above = nil collectgarbage() collectgarbage()");
	EXPECT_TRUE(GameViewOnTop());
	// A tick and a draw with both windows gone would run into any pointer to them left on the
	// stack.
	Frame();
}

// The engine is still inside the window's tick when the script drops it: it goes after that dispatch.
TEST_F(LuaWindowTest, AWindowDroppedInsideItsOwnEventGoesAfterIt)
{
	Run("w = Window(100, 100, 200, 100) b = Button(10, 10, 50, 20) w:addComponent(b) "
		"w:onTick(function() ui.closeWindow(w) w = nil collectgarbage() collectgarbage() end) ui.showWindow(w)");
	Frame();
	EXPECT_TRUE(GameViewOnTop());
	// Unlike the tick case, nothing closes this window: collection alone must take it off the
	// stack, while Click still has a mouse up to send.
	Run("w = Window(100, 100, 200, 100) w:onMouseDown(function() w = nil collectgarbage() collectgarbage() end) "
		"ui.showWindow(w)");
	Click(150, 150);
	EXPECT_TRUE(GameViewOnTop());
	Frame();
	// The button outlives the window it was added to, because the global b still holds it.
	EXPECT_EQ(Run("return b:position()"), "10, 10");
}
}
