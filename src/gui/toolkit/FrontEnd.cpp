// The front end's calls through the gate, and the engine's front end as the widgets reach it.
#include "gui/toolkit/FrontEnd.h"

#include "gui/toolkit/Engine.h"
#include "gui/toolkit/FrontEndGate.h"

namespace ui
{
void FrontEnd::ClipboardPush(const ByteString &text)
{
	FrontEndCall call;
	PushClipboardText(text);
}

ByteString FrontEnd::ClipboardPull()
{
	FrontEndCall call;
	return PullClipboardText();
}

int FrontEnd::GetModifiers()
{
	FrontEndCall call;
	return ReadModifiers();
}

uint32_t FrontEnd::GetTicks()
{
	FrontEndCall call;
	return ReadTicks();
}

// The loop itself is not one call: it waits in blocking dialogs for as long as they are open, so each of its
// frames is a call of its own.
void FrontEnd::RunMainLoop()
{
	RunLoop();
}

void FrontEnd::BlitFrame(const uint32_t *pixels)
{
	FrontEndCall call;
	Present(pixels);
}

bool FrontEnd::PollQuit()
{
	FrontEndCall call;
	return TakeQuitEvents();
}

void ClipboardPush(const ByteString &text)
{
	if (FrontEnd *frontEnd = Engine::Instance().frontEnd)
	{
		frontEnd->ClipboardPush(text);
	}
}

ByteString ClipboardPull()
{
	FrontEnd *frontEnd = Engine::Instance().frontEnd;
	return frontEnd ? frontEnd->ClipboardPull() : ByteString();
}

int GetModifiers()
{
	FrontEnd *frontEnd = Engine::Instance().frontEnd;
	return frontEnd ? frontEnd->GetModifiers() : 0;
}

uint32_t GetTicks()
{
	FrontEnd *frontEnd = Engine::Instance().frontEnd;
	return frontEnd ? frontEnd->GetTicks() : 0;
}

void RunMainLoop()
{
	if (FrontEnd *frontEnd = Engine::Instance().frontEnd)
	{
		frontEnd->RunMainLoop();
	}
}
}
