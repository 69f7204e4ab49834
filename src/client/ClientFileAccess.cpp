// Whole-file reading and atomic replacement on POSIX.
#include "client/ClientFileAccess.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Tries before giving up on finding an unused temporary name.
constexpr int temporaryNameAttempts = 16;

// Shared by all threads: the atomic increment gives concurrent writers different numbers, and so
// different temporary names for the same target.
std::atomic<unsigned> temporaryCounter{ 0 };

// One write may take fewer bytes than asked, so the loop moves on by what was taken. Size 0
// succeeds without a write.
bool WriteAll(int descriptor, const char *bytes, size_t size)
{
	while (size > 0)
	{
		ssize_t written = write(descriptor, bytes, size);
		if (written < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			return false;
		}
		bytes += written;
		size -= static_cast<size_t>(written);
	}
	return true;
}

// Appends until read returns 0, the end of the file, so the size need not be known beforehand.
bool ReadAll(int descriptor, std::vector<unsigned char> &content)
{
	unsigned char buffer[65536];
	while (true)
	{
		ssize_t length = read(descriptor, buffer, sizeof(buffer));
		if (length < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			return false;
		}
		if (length == 0)
		{
			return true;
		}
		content.insert(content.end(), buffer, buffer + length);
	}
}

// The path of the new file and its descriptor, or -1 when none could be created.
int CreateTemporaryBeside(const ByteString &path, mode_t mode, ByteString &temporaryPath)
{
	for (int attempt = 0; attempt < temporaryNameAttempts; attempt++)
	{
		// In process 812 with the counter at 3, a.qzs gives a.qzs.tmp812.3. Staying in the
		// target's folder matters because rename cannot cross file systems.
		temporaryPath = ByteString::Build(path, ".tmp", static_cast<int>(getpid()), ".", temporaryCounter++);
		int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
		// Only a name already taken is worth another try; any other error is returned at once as
		// -1.
		if (descriptor >= 0 || errno != EEXIST)
		{
			return descriptor;
		}
	}
	return -1;
}
}

std::optional<std::vector<unsigned char>> ReadRegularFile(const ByteString &path)
{
	int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
	{
		return std::nullopt;
	}
	struct stat status;
	std::vector<unsigned char> content;
	// Asking the open descriptor, not the path, ensures that the file checked is the one read.
	bool read = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
	if (read)
	{
		content.reserve(static_cast<size_t>(status.st_size));
		read = ReadAll(descriptor, content);
	}
	close(descriptor);
	if (!read)
	{
		return std::nullopt;
	}
	return content;
}

bool ReplaceFileWhole(const ByteString &path, const char *bytes, size_t size, mode_t mode)
{
	ByteString temporaryPath;
	int descriptor = CreateTemporaryBeside(path, mode, temporaryPath);
	if (descriptor < 0)
	{
		return false;
	}
	// The flush comes before the rename, so that after a crash the path does not name a file whose
	// data never reached the disk.
	bool written = WriteAll(descriptor, bytes, size) && fsync(descriptor) == 0;
	// close stands first in the condition so that it runs even after a failed write.
	written = close(descriptor) == 0 && written;
	if (!written || rename(temporaryPath.c_str(), path.c_str()) != 0)
	{
		unlink(temporaryPath.c_str());
		return false;
	}
	return true;
}
