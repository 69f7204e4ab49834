// A game screen whose interpreter is the Lua one, a front end whose clock can run on by itself so that a
// script that never returns meets the watchdog, and keys that answer the watchdog's prompt.
#pragma once

#include "GameTestSupport.h"

#include "scripting/LuaScriptInterface.h"

#include <lua.hpp>

#include <string>

// Each reading of the clock moves it on by step milliseconds.
class RunningClockFrontEnd : public ui::HeadlessFrontEnd
{
public:
	uint32_t step = 0;

protected:
	uint32_t ReadTicks() override
	{
		now += step;
		return now;
	}

private:
	uint32_t now = 1000;
};

class ScriptTest : public ControllerTest
{
protected:
	static constexpr int RETURN_KEY = 13;
	static constexpr int ESCAPE_KEY = 27;

	void SetUp() override
	{
		ControllerTest::SetUp();
		ui::Engine::Instance().frontEnd = &clock;
	}
	void TearDown() override
	{
		ui::Engine::Instance().frontEnd = &frontEnd;
		ControllerTest::TearDown();
	}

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
	// The next prompt is answered with this key.
	void AnswerPrompt(int key)
	{
		clock.QueueFrame({ [key](ui::Engine &engine) { engine.onKeyPress(key, 0, false, false, false, false); } });
	}

	RunningClockFrontEnd clock;
};
