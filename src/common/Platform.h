// Platform: where the program talks to Linux directly (executable path, restart, opening links,
// sleeping, the monotonic clock), and the C-string and file helpers of the same family.
#pragma once

#include "common/String.h"

#include <cstdint>

namespace Platform
{
// The absolute path of the running executable; empty when "/proc/self/exe" cannot be read.
ByteString ExecutableName();

// Re-executes the program with the single argument "quarzel"; exits with status -1 when it cannot.
[[noreturn]] void RestartProgram();

// Runs the desktop opener with the URI as its one argument, without a shell, and waits for it.
// Returns the opener's exit status, or -1 when it could not be started or did not exit normally.
int OpenUri(const ByteString &uri);

// The opener command that OpenUri runs, looked up in PATH unless it holds a slash; "xdg-open" by default.
void SetUriOpener(const ByteString &command);
ByteString UriOpener();

// A negative duration is rejected by the system and returns at once; an interrupted sleep is not resumed.
void SleepMilliseconds(int32_t milliseconds);

// Wraps modulo 2^32, so only unsigned 32-bit differences of two readings are meaningful.
uint32_t MonotonicMilliseconds();
}

// The whole file in a buffer from malloc, which the caller frees, with its size stored in size; null when
// the file cannot be opened or read whole, and for an empty file.
char *LoadFileBytes(const char *path, int32_t &size);

// Appends source at the end of destination, which must have room; returns the new terminating zero.
char *AppendCString(char *destination, const char *source);

// Like AppendCString, writing every byte but ASCII letters and digits as "%" and two upper-case hex digits.
char *AppendUrlEncoded(char *destination, const char *source);
