// The fixture of the online screens: the loopback service, the engine on a canvas of its own with the headless
// front end, a window standing for the game screen at the bottom of the stack, and nobody signed in. Each test
// ends with the engine reset and nobody signed in.
#pragma once

#include "FakeService.h"

#include "client/Client.h"
#include "client/User.h"
#include "graphics/Canvas.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessFrontEnd.h"
#include "gui/toolkit/Window.h"

#include <chrono>
#include <memory>

class OnlineScreenTest : public FakeServiceTest
{
protected:
	void SetUp() override
	{
		FakeServiceTest::SetUp();
		ui::Engine::ResetInstance();
		ui::Engine &engine = Engine();
		engine.canvas = canvas.get();
		engine.frontEnd = &frontEnd;
		engine.Begin(WINDOWW, WINDOWH);
		Client::Instance().SetSignedInUser(User());
		screen = new ui::Window(ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
		Engine().ShowWindow(screen);
	}
	void TearDown() override
	{
		ui::Engine::ResetInstance();
		Client::Instance().SetSignedInUser(User());
		FakeServiceTest::TearDown();
	}
	static ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	// Ticks the engine until the condition holds; false after ten seconds.
	template<class Condition>
	bool TickUntil(Condition condition, std::chrono::milliseconds step = std::chrono::milliseconds(5))
	{
		return fake_service::WaitFor(
			[&] {
				Engine().Tick();
				return condition();
			},
			std::chrono::seconds(10), step);
	}

	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
	ui::Window *screen = nullptr;
};
