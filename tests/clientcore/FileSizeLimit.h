// FileSizeLimit: while it lives, no write of this process may grow a file past the limit, so that writes fail
// even for a test that runs as root, where folder permissions stop nothing.
#pragma once

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t bytes)
	{
		previousHandler = std::signal(SIGXFSZ, SIG_IGN);
		getrlimit(RLIMIT_FSIZE, &previous);
		rlimit limit = previous;
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}

	~FileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &previous);
		std::signal(SIGXFSZ, previousHandler);
	}

	FileSizeLimit(const FileSizeLimit &) = delete;
	FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
	rlimit previous;
	void (*previousHandler)(int);
};
