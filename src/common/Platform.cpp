// The platform helpers on Linux and POSIX, and the C-string and file helpers of the same family.
#include "common/Platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
ByteString &UriOpenerSetting()
{
	static ByteString opener = "xdg-open";
	return opener;
}

int WaitForExit(pid_t child)
{
	int status = 0;
	while (waitpid(child, &status, 0) < 0)
	{
		if (errno != EINTR)
		{
			return -1;
		}
	}
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long FileLength(FILE *file)
{
	if (std::fseek(file, 0, SEEK_END) != 0)
	{
		return -1;
	}
	long length = std::ftell(file);
	if (std::fseek(file, 0, SEEK_SET) != 0)
	{
		return -1;
	}
	return length;
}

char *ReadWholeFile(FILE *file, int32_t &size)
{
	long length = FileLength(file);
	if (length < 0 || length > INT32_MAX)
	{
		return nullptr;
	}
	char *buffer = static_cast<char *>(std::malloc(static_cast<size_t>(length)));
	if (!buffer)
	{
		return nullptr;
	}
	// Reading the one item of an empty file delivers no item, so an empty file fails too.
	if (std::fread(buffer, static_cast<size_t>(length), 1, file) != 1)
	{
		std::free(buffer);
		return nullptr;
	}
	size = static_cast<int32_t>(length);
	return buffer;
}

bool IsAsciiLetterOrDigit(unsigned char byte)
{
	return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}
}

namespace Platform
{
// readlink does not terminate the text and truncates silently, so the buffer is doubled until the text
// leaves at least one zero byte behind it.
ByteString ExecutableName()
{
	std::vector<char> buffer(64, '\0');
	while (true)
	{
		ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
		if (length <= 0)
		{
			return ByteString();
		}
		if (static_cast<size_t>(length) < buffer.size() - 1)
		{
			return ByteString(buffer.data());
		}
		buffer.assign(buffer.size() * 2, '\0');
	}
}

void RestartProgram()
{
	ByteString path = ExecutableName();
	if (!path.empty())
	{
		char programName[] = "quarzel";
		char *arguments[] = { programName, nullptr };
		execv(path.c_str(), arguments);
	}
	std::exit(-1);
}

// The URI goes to the opener as one argument vector entry: no shell ever sees it.
int OpenUri(const ByteString &uri)
{
	std::string opener = UriOpener();
	std::string address = uri;
	char *arguments[] = { opener.data(), address.data(), nullptr };
	pid_t child;
	if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0)
	{
		return -1;
	}
	return WaitForExit(child);
}

void SetUriOpener(const ByteString &command)
{
	UriOpenerSetting() = command;
}

ByteString UriOpener()
{
	return UriOpenerSetting();
}

void SleepMilliseconds(int32_t milliseconds)
{
	timespec duration;
	duration.tv_sec = milliseconds / 1000;
	duration.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
	nanosleep(&duration, nullptr);
}

uint32_t MonotonicMilliseconds()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
	return static_cast<uint32_t>(milliseconds);
}
}

char *LoadFileBytes(const char *path, int32_t &size)
{
	FILE *file = std::fopen(path, "rb");
	if (!file)
	{
		return nullptr;
	}
	char *buffer = ReadWholeFile(file, size);
	std::fclose(file);
	return buffer;
}

char *AppendCString(char *destination, const char *source)
{
	char *end = destination + std::strlen(destination);
	size_t length = std::strlen(source);
	std::memcpy(end, source, length + 1);
	return end + length;
}

char *AppendUrlEncoded(char *destination, const char *source)
{
	static const char hexDigits[] = "0123456789ABCDEF";
	char *end = destination + std::strlen(destination);
	for (const char *byte = source; *byte; byte++)
	{
		unsigned char value = static_cast<unsigned char>(*byte);
		if (IsAsciiLetterOrDigit(value))
		{
			*end++ = *byte;
			continue;
		}
		*end++ = '%';
		*end++ = hexDigits[value >> 4];
		*end++ = hexDigits[value & 15];
	}
	*end = '\0';
	return end;
}
