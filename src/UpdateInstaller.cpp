// Replacing the running executable with an update and starting it.
#include "UpdateInstaller.h"

#include "common/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr mode_t EXECUTABLE_MODE = 0755;

// Every byte, retrying short writes and interruptions; false on an error.
bool WriteAll(int file, const unsigned char *bytes, size_t length)
{
	while (length > 0)
	{
		ssize_t written = write(file, bytes, length);
		if (written < 0 && errno == EINTR)
		{
			continue;
		}
		if (written <= 0)
		{
			return false;
		}
		bytes += written;
		length -= size_t(written);
	}
	return true;
}

// The new executable, written whole and flushed to disk under the temporary name; false when anything failed.
bool WriteNewExecutable(int file, const void *bytes, int length)
{
	struct stat written;
	return WriteAll(file, static_cast<const unsigned char *>(bytes), size_t(length)) && fsync(file) == 0 &&
		fstat(file, &written) == 0 && written.st_size == length && fchmod(file, EXECUTABLE_MODE) == 0;
}
}

int InstallExecutable(const ByteString &executable, const void *bytes, int length)
{
	if (executable.empty() || length <= 0)
	{
		return 1;
	}
	ByteString temporary = executable + "-update";
	// A file left by an attempt that died half-way would block every later one. The new one is created here
	// and now, never opened through a link or over a file that someone else placed there meanwhile.
	unlink(temporary.c_str());
	int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, EXECUTABLE_MODE);
	if (file < 0)
	{
		return 1;
	}
	bool whole = WriteNewExecutable(file, bytes, length);
	if (close(file) != 0 || !whole || rename(temporary.c_str(), executable.c_str()) != 0)
	{
		unlink(temporary.c_str());
		return 1;
	}
	char programName[] = "quarzel-update";
	char *arguments[] = { programName, nullptr };
	execv(executable.c_str(), arguments);
	return 0;
}

int InstallUpdate(const void *bytes, int length)
{
	return InstallExecutable(Platform::ExecutableName(), bytes, length);
}
