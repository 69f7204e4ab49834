// The watchdog: scripts that never return are stopped through its prompt wherever they run, a stop that the
// script catches still ends it, and the next script gets a fresh budget.
#include "ScriptTestSupport.h"

namespace
{
const char STOPPED[] = "Error: Script not responding";
// Long enough to meet the watchdog's hook many times, far too short to meet its budget.
const char LONG_LINE[] = "local n = 0 for i = 1, 100000 do n = n + 1 end return n";

class WatchdogTest : public ScriptTest
{
protected:
	void SetUp() override
	{
		ScriptTest::SetUp();
		// A prompt that finds no answer queued ends its loop soon, failing the script with another message.
		frontEnd.SetFrameLimit(8);
		DefineOverrun();
	}
};

TEST_F(WatchdogTest, StopEndsAnEndlessConsoleLineOnTheRealClock)
{
	AnswerPrompt(RETURN_KEY);
	int result = 0;
	uint32_t start = Platform::MonotonicMilliseconds();
	EXPECT_EQ(Run("jit.on() while true do end", &result), STOPPED);
	EXPECT_GE(Platform::MonotonicMilliseconds() - start, LuaScriptInterface::WATCHDOG_BUDGET);
	EXPECT_NE(result, 0);
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
	EXPECT_EQ(Run(LONG_LINE), "100000");
}

TEST_F(WatchdogTest, CancelLetsTheScriptRunOnUntilTheNextPrompt)
{
	AnswerPrompt(ESCAPE_KEY);
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("while true do overrun() end"), STOPPED);
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
}

TEST_F(WatchdogTest, ACaughtStopStillEndsTheScriptAndOnlyThatScript)
{
	const char *lines[] = {
		"pcall(function() while true do overrun() end end) after = true while true do end",
		"local co = coroutine.create(function() while true do overrun() end end) coroutine.resume(co) "
		"after = true while true do end",
		"local f = coroutine.wrap(function() while true do overrun() end end) pcall(f) after = true "
		"while true do end",
		"local inner = coroutine.wrap(function() while true do overrun() end end) "
		"local outer = coroutine.create(function() pcall(inner) end) coroutine.resume(outer) "
		"after = true while true do end",
	};
	for (const char *line : lines)
	{
		SCOPED_TRACE(line);
		Run("after = false");
		AnswerPrompt(RETURN_KEY);
		EXPECT_EQ(Run(line), STOPPED);
		EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
		EXPECT_EQ(Run("after"), "true");
		EXPECT_EQ(Run(LONG_LINE), "100000");
	}
}

TEST_F(WatchdogTest, AStoppedTickHandlerIsRemovedAndTheOthersRun)
{
	Run("ticks = 0 evt.register(evt.tick, function() ticks = ticks + 1 while true do overrun() end end) "
		"evt.register(evt.tick, function() ticks = ticks + 10 end)");
	AnswerPrompt(RETURN_KEY);
	Lua().FrameTick();
	Lua().FrameTick();
	EXPECT_EQ(Run("ticks"), "21");
	EXPECT_NE(LogText().find(STOPPED), std::string::npos) << LogText();
}
}
