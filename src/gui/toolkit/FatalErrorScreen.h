// The fatal-error screen: drawn over the last frame when the program cannot go on, naming the fault, until the
// user closes the window; then the process ends with status −1 (255).
#pragma once

#include "common/String.h"

// Prepares what the screen needs while the program is still sound: its texts with the web address of the
// online service, and the canvas, front end and screen size as the engine holds them now.
void PrepareFatalErrorScreen(const ByteString &webAddress);

// Takes the front end over (other threads that reach it stop there), draws the screen on the canvas's own
// pixels and presents it until a quit request, then ends the process with _exit: a frozen thread may hold
// state that exit's destructors would run over. Without a prepared screen the details go to standard error.
[[noreturn]] void ShowFatalErrorScreen(const String &details);

// Marks the fatal path as entered, by a screen or a fatal signal; true when it had been entered before.
// Async-signal-safe.
bool EnterFatalPath();
