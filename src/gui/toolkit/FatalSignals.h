// The fatal signals SIGSEGV, SIGFPE, SIGILL and SIGABRT, which end on the fatal-error screen.
#pragma once

#include "common/String.h"

// Prepares the fatal-error screen with the web address (PrepareFatalErrorScreen), makes the pipe and starts the
// thread that shows the screen once a signal arrives, then installs OnFatalSignal for the four signals in the
// order above. When the pipe cannot be made the signals keep their default actions.
void InstallFatalSignalHandlers(const ByteString &webAddress);

// The handler: async-signal-safe. The first fatal signal hands its number to the screen's thread and stops the
// faulting thread for good; a second one, or one after the screen has begun, restores the default action and
// raises the signal again. Other signal numbers return at once.
void OnFatalSignal(int signal);
