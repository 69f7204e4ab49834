// The fatal-error screen ends its process, so its tests run this program as a child: it shows a scene through the
// engine and the headless front end, then fails as its first argument says, and writes every frame presented
// to the file named by its second argument.
//
// Modes: "main-signal" (SIGSEGV on the main thread during a tick), "worker-signal" (SIGFPE on a worker while
// the main loop runs on), "abort" (std::abort during a tick), "exception" (an exception escapes the main loop),
// "second-signal" (as "main-signal", then SIGILL on the screen's own thread at its first presentation),
// "signal-in-panel" (as "main-signal" while the canvas draws into another buffer, as a panel's drawing leaves it).
#include "FatalScreenScene.h"

#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FatalErrorScreen.h"
#include "gui/toolkit/FatalSignals.h"
#include "gui/toolkit/HeadlessFrontEnd.h"
#include "gui/toolkit/Window.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace
{
// The fatal screen's polls that find no quit request before the one that does.
constexpr int POLLS_BEFORE_QUIT = 2;
constexpr int FAILING_TICK = 2;

std::string mode;
std::string framePath;
std::thread::id mainThread;

// Writes each frame whole: a temporary file, then renamed over the last one.
class RecordingFrontEnd : public ui::HeadlessFrontEnd
{
protected:
	void Present(const uint32_t *pixels) override
	{
		ui::HeadlessFrontEnd::Present(pixels);
		bool onScreenThread = std::this_thread::get_id() != mainThread || screenShown;
		if (mode == "second-signal" && onScreenThread)
		{
			raise(SIGILL);
		}
		std::string temporary = framePath + ".part";
		int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		if (file < 0)
		{
			_exit(3);
		}
		size_t size = size_t(WINDOWW) * WINDOWH * sizeof(uint32_t);
		bool whole = write(file, pixels, size) == ssize_t(size);
		close(file);
		if (!whole || rename(temporary.c_str(), framePath.c_str()) != 0)
		{
			_exit(3);
		}
	}
	// The main loop's frames have no input; the screen's polls find the quit request after a few.
	bool TakeQuitEvents() override
	{
		ui::HeadlessFrontEnd::TakeQuitEvents();
		return ++polls > POLLS_BEFORE_QUIT;
	}

public:
	// Set on the main thread once the screen is shown there (the exception path).
	bool screenShown = false;

private:
	int polls = 0;
};

RecordingFrontEnd frontEnd;

class Scene : public ui::Window
{
public:
	Scene() : ui::Window(ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH))
	{
	}
	void OnTick(float) override
	{
		if (++ticks == 1 && mode == "worker-signal")
		{
			std::thread([] { raise(SIGFPE); }).detach();
		}
		if (ticks != FAILING_TICK)
		{
			return;
		}
		if (mode == "signal-in-panel")
		{
			static std::vector<uint32_t> panelBuffer(size_t(WINDOWW) * WINDOWH);
			GetCanvas()->SetTarget(panelBuffer.data());
		}
		if (mode == "main-signal" || mode == "second-signal" || mode == "signal-in-panel")
		{
			raise(SIGSEGV);
		}
		if (mode == "abort")
		{
			std::abort();
		}
		if (mode == "exception")
		{
			throw std::runtime_error("Could not read the save \xC3\xA9");
		}
	}
	void OnDraw() override
	{
		DrawFatalScreenScene(*GetCanvas());
	}
	// Were the screen to deliver input, this would show in its frame.
	void OnMouseDown(int, int, int) override
	{
		GetCanvas()->FillRect(0, 0, WINDOWW, WINDOWH, 255, 255, 255, 255);
	}

private:
	int ticks = 0;
};
}

int main(int argc, char *argv[])
{
	if (argc != 3)
	{
		std::fprintf(stderr, "usage: %s mode frame-file\n", argv[0]);
		return 2;
	}
	mode = argv[1];
	framePath = argv[2];
	mainThread = std::this_thread::get_id();
	rlimit noCore{ 0, 0 };
	setrlimit(RLIMIT_CORE, &noCore);

	Canvas canvas;
	ui::Engine &engine = ui::Engine::Instance();
	engine.canvas = &canvas;
	engine.frontEnd = &frontEnd;
	engine.Begin(WINDOWW, WINDOWH);
	InstallFatalSignalHandlers(FATAL_SCREEN_WEB_ADDRESS);
	engine.ShowWindow(new Scene());
	frontEnd.SetFrameLimit(1000000);
	for (int i = 0; i < 3; ++i)
	{
		frontEnd.QueueFrame({});
	}
	frontEnd.QueueFrame({ [](ui::Engine &e) { e.onMouseDown(5, 5, 1); } });
	try
	{
		frontEnd.RunMainLoop();
	}
	catch (const std::exception &error)
	{
		frontEnd.screenShown = true;
		ShowFatalErrorScreen(ByteString(error.what()).DecodeUtf8(true));
	}
	return 1;
}
