// HeadlessFrontEnd, the front end without a display, for tests, benchmarks and tools: an in-memory clipboard,
// a clock and modifier state that its user sets, a main loop that delivers scripted events frame by frame,
// and a record of the frames it was given to present.
#pragma once

#include "gui/toolkit/FrontEnd.h"

#include <deque>
#include <functional>
#include <vector>

namespace ui
{
class Engine;

class HeadlessFrontEnd : public FrontEnd
{
public:
	// One input event: a call of one of the engine's input entries.
	using Event = std::function<void(Engine &engine)>;

	// The next frame's event poll delivers these, in order.
	void QueueFrame(std::vector<Event> events);
	// The next frame's event poll finds a request to quit, as the window's close button sends it.
	void QueueQuit();
	// How many queued frames no poll has taken yet.
	int QueuedFrameCount() const
	{
		return int(frames.size());
	}

	void SetTicks(uint32_t milliseconds)
	{
		ticks = milliseconds;
	}
	void SetModifiers(int bits)
	{
		modifiers = bits;
	}
	// A main loop that runs more frames than this in one call fails with std::runtime_error: its script has run
	// out before anything ended it, and a test should fail rather than hang.
	void SetFrameLimit(int limit)
	{
		frameLimit = limit;
	}

	int PresentedFrameCount() const
	{
		return presentedFrameCount;
	}
	// WINDOWW × WINDOWH pixels; empty before the first presentation.
	const std::vector<uint32_t> &LastPresentedFrame() const
	{
		return lastPresentedFrame;
	}

protected:
	void PushClipboardText(const ByteString &text) override;
	ByteString PullClipboardText() override;
	int ReadModifiers() override;
	uint32_t ReadTicks() override;
	void RunLoop() override;
	void Present(const uint32_t *pixels) override;
	bool TakeQuitEvents() override;

private:
	struct Frame
	{
		std::vector<Event> events;
		bool quit = false;
	};

	std::deque<Frame> frames;
	ByteString clipboard;
	uint32_t ticks = 0;
	int modifiers = 0;
	int frameLimit = 1000;
	int presentedFrameCount = 0;
	std::vector<uint32_t> lastPresentedFrame;

	// Delivers the next queued frame's events; with none queued the frame has no input.
	void DeliverNextFrame(Engine &engine);
};
}
