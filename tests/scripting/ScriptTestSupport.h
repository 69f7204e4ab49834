// A game screen whose interpreter is the Lua one, a script function that spends the watchdog's budget at once,
// and keys that answer the watchdog's prompt.
#pragma once

#include "GameTestSupport.h"

#include "common/Platform.h"
#include "scripting/LuaScriptInterface.h"

#include <lua.hpp>

#include <string>

class ScriptTest : public ControllerTest
{
protected:
	static constexpr int RETURN_KEY = 13;
	static constexpr int ESCAPE_KEY = 27;

	LuaScriptInterface &Lua()
	{
		return *static_cast<LuaScriptInterface *>(controller->GetInterpreter());
	}
	// Runs a console line; the result text as UTF-8.
	std::string Run(const std::string &line, int *result = nullptr)
	{
		int status = Lua().Command(ByteString(line).DecodeUtf8(false));
		if (result)
		{
			*result = status;
		}
		return Lua().GetLastError().EncodeUtf8();
	}
	std::string LogText()
	{
		std::string text;
		for (const String &line : Model().GetLog())
		{
			text += line.EncodeUtf8() + "\n";
		}
		return text;
	}
	// The next prompt is answered with this key. A window just shown takes input only after its first tick.
	void AnswerPrompt(int key)
	{
		frontEnd.QueueFrame({});
		frontEnd.QueueFrame({ [key](ui::Engine &engine) { engine.onKeyPress(key, 0, false, false, false, false); } });
	}
	// The global overrun(): the last frame tick lies further back than the watchdog allows.
	void DefineOverrun()
	{
		lua_State *L = Lua().State();
		lua_pushcfunction(L, [](lua_State *) {
			ui::Engine::Instance().lastTickTime =
				int32_t(Platform::MonotonicMilliseconds() - LuaScriptInterface::WATCHDOG_BUDGET - 1000);
			return 0;
		});
		lua_setglobal(L, "overrun");
	}
};
