// Installing a downloaded update: the new executable replaces the running one and starts in its place.
#pragma once

#include "common/String.h"

// Writes the bytes beside the running executable, makes them executable, renames them over it and runs the
// new program with the one argument "quarzel-update". On success it does not return; 1 when nothing was
// replaced (no file is left behind), 0 when the new program is in place but could not be started. It installs
// what it is given: its caller checks the package first.
int InstallUpdate(const void *bytes, int length);

// InstallUpdate with the executable's path given: the work behind it, apart so that it can be tried on a copy.
int InstallExecutable(const ByteString &executable, const void *bytes, int length);
