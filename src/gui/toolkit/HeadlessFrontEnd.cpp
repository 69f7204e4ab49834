// The headless front end's clipboard, clock, scripted main loop and record of presented frames.
#include "gui/toolkit/HeadlessFrontEnd.h"

#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FrontEndGate.h"

#include <stdexcept>

namespace ui
{
void HeadlessFrontEnd::QueueFrame(std::vector<Event> events)
{
	frames.push_back(Frame{ std::move(events), false });
}

void HeadlessFrontEnd::QueueQuit()
{
	frames.push_back(Frame{ {}, true });
}

void HeadlessFrontEnd::PushClipboardText(const ByteString &text)
{
	clipboard = text;
}

ByteString HeadlessFrontEnd::PullClipboardText()
{
	return clipboard;
}

int HeadlessFrontEnd::ReadModifiers()
{
	return modifiers;
}

uint32_t HeadlessFrontEnd::ReadTicks()
{
	return ticks;
}

void HeadlessFrontEnd::RunLoop()
{
	Engine &engine = Engine::Instance();
	int framesRun = 0;
	while (engine.Running())
	{
		FrontEndCall frame;
		if (engine.BreakRequested())
		{
			engine.UnBreak();
			return;
		}
		DeliverNextFrame(engine);
		if (engine.BreakRequested())
		{
			engine.UnBreak();
			return;
		}
		engine.Tick();
		engine.Draw();
		BlitFrame(engine.canvas->Pixels());
		if (++framesRun > frameLimit)
		{
			throw std::runtime_error("The headless main loop ran out of scripted frames");
		}
	}
}

// A quit request is translated as the window system's: with fast quit the program exits, otherwise the top
// window closes and the program exits when none was below it.
void HeadlessFrontEnd::DeliverNextFrame(Engine &engine)
{
	if (frames.empty())
	{
		return;
	}
	Frame frame = std::move(frames.front());
	frames.pop_front();
	for (const Event &event : frame.events)
	{
		event(engine);
	}
	if (!frame.quit)
	{
		return;
	}
	if (engine.fastQuit || engine.CloseWindow())
	{
		engine.Exit();
	}
}

void HeadlessFrontEnd::Present(const uint32_t *pixels)
{
	++presentedFrameCount;
	lastPresentedFrame.assign(pixels, pixels + WINDOWW * WINDOWH);
}

// What is pending at one poll is the next queued frame; its events are dropped.
bool HeadlessFrontEnd::TakeQuitEvents()
{
	if (frames.empty())
	{
		return false;
	}
	bool quit = frames.front().quit;
	frames.pop_front();
	return quit;
}
}
