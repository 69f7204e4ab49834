// The gate in front of the display front end. The fatal-error screen may start on any thread while others
// still run; from then on it alone uses the front end, and every other thread that reaches it stops there.
#pragma once

#include <chrono>

namespace ui
{
// Held over each call into the front end and over each frame of a main loop; calls nest. A thread that makes
// one while another owns the front end is parked for good.
class FrontEndCall
{
public:
	FrontEndCall();
	~FrontEndCall();
	FrontEndCall(const FrontEndCall &) = delete;
	FrontEndCall &operator=(const FrontEndCall &) = delete;
};

// Makes the calling thread the front end's owner and waits, at most timeout, until no other thread is inside a
// call (each either leaves it or is parked). False, without waiting, when another thread owns it already.
bool ClaimFrontEnd(std::chrono::milliseconds timeout);

// For a thread stopped for good in a fatal-signal handler: its calls in progress no longer hold the owner up.
// Async-signal-safe.
void AbandonFrontEndCalls();

// Blocks the calling thread for good, its calls abandoned.
[[noreturn]] void ParkThread();
}
