// What keeps a script from stopping the game: the watchdog's prompt for scripts that never return, the memory
// cap, the stack and nesting limits, and program functions whose C++ failures become Lua errors.
#include "ScriptTestSupport.h"

#include "scripting/LuaNative.h"
#include "simulation/ElementNumbers.h"

#include <stdexcept>

namespace
{
const char STOPPED[] = "Error: Script not responding";

class WatchdogTest : public ScriptTest
{
protected:
	void SetUp() override
	{
		ScriptTest::SetUp();
		clock.step = 1;
	}
};

TEST_F(WatchdogTest, StopEndsAConsoleLineThatNeverReturns)
{
	AnswerPrompt(RETURN_KEY);
	int result = 0;
	EXPECT_EQ(Run("while true do end", &result), STOPPED);
	EXPECT_NE(result, 0);
	EXPECT_EQ(clock.QueuedFrameCount(), 0);
	// The state goes on working.
	EXPECT_EQ(Run("1 + 1"), "2");
}

TEST_F(WatchdogTest, CancelLetsTheScriptRunOnUntilTheNextPrompt)
{
	AnswerPrompt(ESCAPE_KEY);
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("while true do end"), STOPPED);
	EXPECT_EQ(clock.QueuedFrameCount(), 0);
}

TEST_F(WatchdogTest, ACaughtStopStillEndsTheScript)
{
	const char *lines[] = {
		"ran = pcall(function() while true do end end) after = true while true do end",
		"local co = coroutine.create(function() while true do end end) coroutine.resume(co) "
		"after = true while true do end",
		"local f = coroutine.wrap(function() while true do end end) pcall(f) after = true while true do end",
	};
	for (const char *line : lines)
	{
		SCOPED_TRACE(line);
		Run("after = false");
		// One prompt only: a second would find no answer queued and fail the line with another message.
		AnswerPrompt(RETURN_KEY);
		EXPECT_EQ(Run(line), STOPPED);
		EXPECT_EQ(Run("after"), "true");
		EXPECT_EQ(Run("1 + 1"), "2");
	}
}

TEST_F(WatchdogTest, AStoppedTickHandlerIsRemoved)
{
	clock.step = 0;
	Run("ticks = 0 evt.register(evt.tick, function() ticks = ticks + 1 while true do end end) "
		"evt.register(evt.tick, function() ticks = ticks + 10 end)");
	clock.step = 1;
	AnswerPrompt(RETURN_KEY);
	Lua().FrameTick();
	Lua().FrameTick();
	clock.step = 0;
	EXPECT_EQ(Run("ticks"), "21");
	EXPECT_NE(LogText().find(STOPPED), std::string::npos) << LogText();
}

TEST_F(WatchdogTest, JitOnLeavesTheCountHookRunning)
{
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("jit.on() while true do end"), STOPPED);
}

struct LimitCase
{
	const char *line;
	const char *message;
};

TEST_F(ScriptTest, LimitsAreScriptErrorsAndTheGameGoesOn)
{
	const LimitCase cases[] = {
		{ "local s = string.rep('xx', 2 ^ 30)", "not enough memory" },
		{ "local t = {} for i = 1, 1000 do t[i] = string.rep('x', 2 ^ 24) .. i end", "not enough memory" },
		{ "local function f() return 1 + f() end return f()", "stack overflow" },
		{ "local function nest() local ok, message = coroutine.resume(coroutine.create(nest)) "
		  "if not ok then error(message, 0) end end nest()",
			"too many nested coroutine resumes" },
	};
	for (const LimitCase &limit : cases)
	{
		SCOPED_TRACE(limit.line);
		int result = 0;
		std::string message = Run(limit.line, &result);
		EXPECT_NE(result, 0);
		EXPECT_NE(message.find(limit.message), std::string::npos) << message;
		Run("collectgarbage()");
		EXPECT_EQ(Run("1 + 1"), "2");
	}
	EXPECT_GE(Sim().CreatePart(-1, 10, 10, PT_DUST), 0);
	controller->Update();
	EXPECT_EQ(CountParticles(PT_DUST), 1);
}

TEST_F(ScriptTest, AFailingProgramFunctionRaisesItsTextAsALuaError)
{
	lua_State *L = Lua().State();
	lua_pushcfunction(L, [](lua_State *L) {
		int argument = int(luaL_checkinteger(L, 1));
		return LuaNativeCall(L, [argument]() -> int { throw std::runtime_error("failed with " + std::to_string(argument)); });
	});
	lua_setglobal(L, "failing");
	EXPECT_EQ(Run("select(2, pcall(failing, 3))"), "failed with 3");
	EXPECT_NE(Run("failing('x')").find("bad argument #1"), std::string::npos);
}

TEST_F(ScriptTest, AutorunLogsItsOutcome)
{
	LuaScriptInterface::LoadAutorun();
	EXPECT_EQ(LogText(), "");
	WriteFile("autorun.lua", { 'x', ' ', '=' });
	LuaScriptInterface::LoadAutorun();
	EXPECT_NE(LogText().find("autorun.lua:1:"), std::string::npos) << LogText();
	const std::string good = "print('started')";
	WriteFile("autorun.lua", std::vector<unsigned char>(good.begin(), good.end()));
	LuaScriptInterface::LoadAutorun();
	EXPECT_NE(LogText().find("started"), std::string::npos) << LogText();
	EXPECT_NE(LogText().find("Loaded autorun.lua"), std::string::npos) << LogText();
}
}
