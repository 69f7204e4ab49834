// The front end's gate: a count of calls in progress and the owner's claim, read and written so that a thread
// entering a call and an owner claiming the front end cannot both go ahead.
#include "gui/toolkit/FrontEndGate.h"

#include <atomic>
#include <thread>

namespace ui
{
namespace
{
constexpr auto CLAIM_POLL_INTERVAL = std::chrono::milliseconds(1);

// Calls in progress on every thread, less those of parked threads.
std::atomic<int> callsInProgress{ 0 };
std::atomic<bool> claimed{ false };
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
	"the signal handler touches the gate's counters");

// This thread's nesting of calls, and whether it is the owner.
thread_local int callDepth = 0;
thread_local bool isOwner = false;

bool OwnedByAnotherThread()
{
	return claimed.load() && !isOwner;
}
}

FrontEndCall::FrontEndCall()
{
	// Counted before the claim is read: an owner that claims after this sees the call and waits for it.
	callsInProgress.fetch_add(1);
	++callDepth;
	if (OwnedByAnotherThread())
	{
		ParkThread();
	}
}

FrontEndCall::~FrontEndCall()
{
	--callDepth;
	callsInProgress.fetch_sub(1);
}

bool ClaimFrontEnd(std::chrono::milliseconds timeout)
{
	if (claimed.exchange(true))
	{
		return false;
	}
	isOwner = true;
	auto deadline = std::chrono::steady_clock::now() + timeout;
	while (callsInProgress.load() > callDepth && std::chrono::steady_clock::now() < deadline)
	{
		std::this_thread::sleep_for(CLAIM_POLL_INTERVAL);
	}
	return true;
}

void AbandonFrontEndCalls()
{
	callsInProgress.fetch_sub(callDepth);
	callDepth = 0;
}

void ParkThread()
{
	AbandonFrontEndCalls();
	for (;;)
	{
		std::this_thread::sleep_for(std::chrono::hours(1));
	}
}
}
