// The local and settings screens run over a game controller in a temporary working folder of their own (the
// game tests' fixture). Events enter through the engine's input entries, as the window system delivers them.
#pragma once

#include "GameTestSupport.h"

#include "gui/toolkit/Engine.h"
#include "gui/toolkit/Window.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

class ScreenTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		threadsBefore = ThreadCount();
		std::filesystem::remove_all("Saves");
		std::filesystem::remove_all("stamps");
		ControllerTest::SetUp();
		// A rescan of a missing folder keeps the old list, so the folder is made empty first.
		std::filesystem::create_directories("stamps");
		Client::Instance().RebuildStampList();
		// The game screen's first frame; on a first run it offers the desktop integration, which we decline.
		Frame();
		if (Top() != controller->GetView())
		{
			DismissTopWindow();
		}
	}

	// Thumbnails of tiles deleted early are still rendered on task threads of their own, which must not outlive
	// the test: at the program's exit they would meet the singletons being destroyed.
	void TearDown() override
	{
		ControllerTest::TearDown();
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		size_t threads;
		while ((threads = ThreadCount()) > threadsBefore && std::chrono::steady_clock::now() < deadline)
		{
			std::this_thread::yield();
		}
		EXPECT_LE(threads, threadsBefore);
	}
	static size_t ThreadCount()
	{
		auto tasks = std::filesystem::directory_iterator("/proc/self/task");
		return size_t(std::distance(tasks, std::filesystem::directory_iterator()));
	}

	static ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	static ui::Window *Top()
	{
		return Engine().GetTopWindow();
	}
	// One frame: a tick and a draw of the top window.
	static void Frame()
	{
		Engine().Tick();
		Engine().Draw();
	}
	static void Click(int x, int y, int button = 1)
	{
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, button);
		Engine().onMouseUp(x, y, button);
	}
	static void Key(int key, bool repeat = false, bool shift = false, bool ctrl = false, bool alt = false)
	{
		Engine().onKeyPress(key, 0, repeat, shift, ctrl, alt);
		Engine().onKeyRelease(key, 0, repeat, shift, ctrl, alt);
	}
	// Ticks until the condition holds; false when it did not within twenty seconds of wall time, which only a
	// loaded machine comes near.
	static bool FramesUntil(const std::function<bool()> &condition)
	{
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!condition())
		{
			if (std::chrono::steady_clock::now() > deadline)
			{
				return false;
			}
			Frame();
		}
		return true;
	}
	// 0x00RRGGBB of the drawn frame.
	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	size_t threadsBefore = 0;

	static std::string ReadText(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}
};
