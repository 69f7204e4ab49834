// Reading and replacing whole files for the client: regular files only, and every write through a temporary
// file beside its target, so that no reader and no crash ever leaves half a file behind.
#pragma once

#include <cstddef>
#include <optional>
#include <sys/types.h>
#include <vector>

#include "common/String.h"

// The content of a regular file; nothing when the path is not one or cannot be read.
std::optional<std::vector<unsigned char>> ReadRegularFile(const ByteString &path);

// Writes the bytes into a new file beside the path (created exclusively with the mode, less the umask), flushes
// it to the disk and renames it over the path. False on failure, which leaves the path as it was and removes
// the temporary file.
bool ReplaceFileWhole(const ByteString &path, const char *bytes, size_t size, mode_t mode);
