// What keeps a script from stopping the game: the memory cap, the stack and nesting limits, and program
// functions whose C++ failures become Lua errors.
#include "ScriptTestSupport.h"

#include "scripting/LuaNative.h"
#include "simulation/ElementNumbers.h"

#include <stdexcept>

namespace
{
struct LimitCase
{
	const char *line;
	const char *message;
};

TEST_F(ScriptTest, LimitsAreScriptErrorsAndTheGameGoesOn)
{
	constexpr int WATCHDOG_ANSWERS = 8;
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
		// Filling memory up to the cap can outlast the watchdog's budget on a busy machine; its prompt is then
		// told to wait, since the limit, not the watchdog, is to end the script.
		for (int answer = 0; answer < WATCHDOG_ANSWERS; ++answer)
		{
			AnswerPrompt(ESCAPE_KEY);
		}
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

TEST_F(ScriptTest, TheLimitedCoroutineFunctionsWorkAsTheLibrarysOwn)
{
	EXPECT_EQ(Run("local f = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end) "
				  "return f(1), f(5)"),
		"2, 10");
	EXPECT_EQ(Run("local f = coroutine.wrap(function() error('inner', 0) end) "
				  "return select(2, pcall(function() f() end))"),
		"console:1: inner");
	EXPECT_EQ(Run("local co = coroutine.create(function(a) coroutine.yield(a) end) "
				  "local ok, value = coroutine.resume(co, 3) return ok, value, coroutine.status(co)"),
		"true, 3, suspended");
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
