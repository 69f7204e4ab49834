// ui::FrontEnd, the one way from the toolkit to the display: clipboard, modifier state, tick clock, the main
// loop that blocking dialogs nest, presenting a frame and polling for quit. The window system's front end is
// one implementation, HeadlessFrontEnd another.
#pragma once

#include "common/String.h"

#include <cstdint>

namespace ui
{
class FrontEnd
{
public:
	FrontEnd() = default;
	FrontEnd(const FrontEnd &) = delete;
	FrontEnd &operator=(const FrontEnd &) = delete;
	virtual ~FrontEnd() = default;

	// Each public operation is one call into the front end (see FrontEndCall): once the fatal-error screen owns
	// the front end, any other thread that calls is parked for good.
	void ClipboardPush(const ByteString &text);
	// The clipboard's UTF-8 text, empty when there is none.
	ByteString ClipboardPull();
	// The window system's modifier bits.
	int GetModifiers();
	// Milliseconds since the window system started.
	uint32_t GetTicks();
	// Translates events into the engine's input entries, ticks and draws it and presents each frame, until the
	// engine stops running (every nested loop returns) or a break is requested (the innermost one returns and
	// clears it).
	void RunMainLoop();
	// Uploads and presents one frame of 629 × 424 pixels.
	void BlitFrame(const uint32_t *pixels);
	// Takes every pending event and drops it; true when a request to quit the program was among them.
	bool PollQuit();

protected:
	virtual void PushClipboardText(const ByteString &text) = 0;
	virtual ByteString PullClipboardText() = 0;
	virtual int ReadModifiers() = 0;
	virtual uint32_t ReadTicks() = 0;
	// One loop as RunMainLoop says; each of its frames holds a FrontEndCall of its own.
	virtual void RunLoop() = 0;
	virtual void Present(const uint32_t *pixels) = 0;
	virtual bool TakeQuitEvents() = 0;
};

// The engine's front end as used by widgets, dialogs and scripts. Without a front end the clipboard is empty,
// the modifiers and the clock are 0, and the main loop returns at once.
void ClipboardPush(const ByteString &text);
ByteString ClipboardPull();
int GetModifiers();
uint32_t GetTicks();
void RunMainLoop();
}
