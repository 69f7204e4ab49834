// The fatal-signal handler and the thread that shows the fatal-error screen for it. The handler does only what
// is safe in a signal handler: the screen draws, allocates and presents on a thread of its own.
#include "gui/toolkit/FatalSignals.h"

#include "gui/toolkit/FatalErrorScreen.h"
#include "gui/toolkit/FrontEndGate.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
struct FatalSignal
{
	int number;
	const char *text;
};

// In the order of installation.
constexpr FatalSignal FATAL_SIGNALS[] = {
	{ SIGSEGV, "Memory read/write error" },
	{ SIGFPE, "Floating point exception" },
	{ SIGILL, "Program execution exception" },
	{ SIGABRT, "Unexpected program abort" },
};

// Read end, write end; made at installation.
int signalPipe[2] = { -1, -1 };

const FatalSignal *FindFatalSignal(int number)
{
	for (const FatalSignal &fatalSignal : FATAL_SIGNALS)
	{
		if (fatalSignal.number == number)
		{
			return &fatalSignal;
		}
	}
	return nullptr;
}

void WaitForFatalSignal()
{
	int number = 0;
	ssize_t got = 0;
	do
	{
		got = read(signalPipe[0], &number, sizeof number);
	} while (got < 0 && errno == EINTR);
	const FatalSignal *fatalSignal = got == sizeof number ? FindFatalSignal(number) : nullptr;
	if (fatalSignal)
	{
		ShowFatalErrorScreen(ByteString(fatalSignal->text).WidenToString());
	}
}

extern "C" void HandleFatalSignal(int number)
{
	OnFatalSignal(number);
}

void ResetAndRaise(int number)
{
	struct sigaction action
	{
	};
	action.sa_handler = SIG_DFL;
	sigemptyset(&action.sa_mask);
	sigaction(number, &action, nullptr);
	raise(number);
}

[[noreturn]] void BlockThreadForGood()
{
	sigset_t everything;
	sigfillset(&everything);
	for (;;)
	{
		sigsuspend(&everything);
	}
}
}

void InstallFatalSignalHandlers(const ByteString &webAddress)
{
	PrepareFatalErrorScreen(webAddress);
	if (pipe2(signalPipe, O_CLOEXEC) != 0)
	{
		std::fprintf(stderr, "Could not install the fatal-signal handlers: %s\n", std::strerror(errno));
		return;
	}
	std::thread(WaitForFatalSignal).detach();
	for (const FatalSignal &fatalSignal : FATAL_SIGNALS)
	{
		struct sigaction action
		{
		};
		action.sa_handler = HandleFatalSignal;
		sigemptyset(&action.sa_mask);
		sigaction(fatalSignal.number, &action, nullptr);
	}
}

void OnFatalSignal(int number)
{
	if (!FindFatalSignal(number))
	{
		return;
	}
	if (EnterFatalPath())
	{
		// The signal stays blocked until the handler returns, and is then taken by its default action.
		int savedErrno = errno;
		ResetAndRaise(number);
		errno = savedErrno;
		return;
	}
	ui::AbandonFrontEndCalls();
	ssize_t written = 0;
	do
	{
		written = write(signalPipe[1], &number, sizeof number);
	} while (written < 0 && errno == EINTR);
	BlockThreadForGood();
}
