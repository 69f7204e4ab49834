// Script components and windows on the game screen: frames of the engine, clicks at screen points, and tables of
// console lines with the results or errors they must give.
#pragma once

#include "ScriptTestSupport.h"

#include <string>

class ScriptComponentTest : public ScriptTest
{
protected:
	struct Expectation
	{
		const char *line;
		const char *result;
	};

	// One frame of the engine: the top window's tick, then the drawing, after which the game screen runs its
	// per-frame script hook.
	void Frame()
	{
		ui::Engine::Instance().Tick();
		ui::Engine::Instance().Draw();
	}
	void Click(int x, int y, int button = 1)
	{
		ui::Engine &engine = ui::Engine::Instance();
		engine.Tick();
		engine.onMouseMove(x, y);
		engine.onMouseDown(x, y, button);
		engine.onMouseUp(x, y, button);
	}
	// Each line gives its result, without an error.
	void ExpectResults(std::initializer_list<Expectation> expectations)
	{
		for (const Expectation &expectation : expectations)
		{
			int status = -1;
			std::string result = Run(expectation.line, &status);
			EXPECT_EQ(status, 0) << expectation.line << ": " << result;
			EXPECT_EQ(result, expectation.result) << expectation.line;
		}
	}
	// Each expression fails with an error that holds the text. It is not run as a tail call, which would hide
	// the function's name from the engine's argument errors.
	void ExpectErrors(std::initializer_list<Expectation> expectations)
	{
		for (const Expectation &expectation : expectations)
		{
			int status = 0;
			std::string error = Run(std::string("local _ = ") + expectation.line, &status);
			EXPECT_NE(status, 0) << expectation.line;
			EXPECT_NE(error.find(expectation.result), std::string::npos) << expectation.line << ": " << error;
		}
	}
	int ViewComponentCount()
	{
		return controller->GetView()->GetComponentCount();
	}
};
