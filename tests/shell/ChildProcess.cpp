// Starting a child with pidfd, waiting on it, and the small file helpers of the shell tests.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Spawns a program with a changed environment and redirected output, and follows its end through a
// pidfd, which polls as readable once the process has ended. EndsWithin is the one place that
// reaps the child and records how it ended; WaitUntil, WaitForEnd and the destructor all go
// through it. Until it sets ended, the unreaped child keeps its process id, so signals sent to id
// cannot reach another process. The free functions at the end read files and pipes and make
// folders for the tests.
extern char **environ;

namespace
{
// How often a condition is checked while the child runs: the poll on the child's end waits this long.
constexpr std::chrono::milliseconds CHECK_INTERVAL(10);

std::vector<std::string> ChangedEnvironment(const std::vector<std::string> &changes)
{
	std::vector<std::string> environment;
	for (char **entry = environ; *entry; ++entry)
	{
		std::string variable = *entry;
		bool replaced = false;
		for (const std::string &change : changes)
		{
			// Names are compared with their equals sign, so a change to "PATH=" leaves "PATHS="
			// alone. "DISPLAY=:0" is dropped for "DISPLAY=:99", which is appended after the loop.
			replaced = replaced || variable.substr(0, variable.find('=') + 1) == change.substr(0, change.find('=') + 1);
		}
		if (!replaced)
		{
			environment.push_back(variable);
		}
	}
	environment.insert(environment.end(), changes.begin(), changes.end());
	return environment;
}

// The pointers lead into the strings' own buffers, so texts must outlive them unchanged. The null
// at the end is how argv and envp are terminated.
std::vector<char *> Pointers(std::vector<std::string> &texts)
{
	std::vector<char *> pointers;
	for (std::string &text : texts)
	{
		pointers.push_back(text.data());
	}
	pointers.push_back(nullptr);
	return pointers;
}
}

ChildProcess::ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environmentChanges,
	const std::string &outputPath)
{
	std::vector<std::string> environment = ChangedEnvironment(environmentChanges);
	std::vector<char *> argv = Pointers(arguments);
	std::vector<char *> envp = Pointers(environment);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (!outputPath.empty())
	{
		posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		// This must follow the open: it copies descriptor 1 as it is by then, so both streams
		// share one file and one write position.
		posix_spawn_file_actions_adddup2(&actions, 1, 2);
	}
	// The program is not searched for in PATH, and a failure comes back as the result, not in
	// errno.
	int result = posix_spawn(&id, argv[0], &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	EXPECT_EQ(result, 0) << std::strerror(result);
	if (result != 0)
	{
		// Marking the child as ended keeps the destructor from calling kill with -1, which would
		// signal every process the test may signal.
		id = -1;
		ended = true;
		return;
	}
	endDescriptor = int(syscall(SYS_pidfd_open, id, 0));
	EXPECT_GE(endDescriptor, 0) << std::strerror(errno);
}

ChildProcess::~ChildProcess()
{
	if (!ended)
	{
		kill(id, SIGKILL);
		// A timeout of -1 waits without limit, which ends because SIGKILL cannot be caught.
		EndsWithin(std::chrono::milliseconds(-1));
	}
	if (endDescriptor >= 0)
	{
		close(endDescriptor);
	}
}

bool ChildProcess::EndsWithin(std::chrono::milliseconds timeout)
{
	if (ended)
	{
		return true;
	}
	pollfd end{ endDescriptor, POLLIN, 0 };
	// A timeout gives 0 and a failed poll -1; both count as not ended yet.
	if (poll(&end, 1, int(timeout.count())) != 1)
	{
		return false;
	}
	int status = 0;
	EXPECT_EQ(waitpid(id, &status, 0), id);
	ended = true;
	exited = WIFEXITED(status);
	// A child ended by a signal has no exit code and keeps -1.
	exitStatus = exited ? WEXITSTATUS(status) : -1;
	return true;
}

bool ChildProcess::WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds deadline)
{
	auto end = std::chrono::steady_clock::now() + deadline;
	while (std::chrono::steady_clock::now() < end)
	{
		if (condition())
		{
			return true;
		}
		if (EndsWithin(CHECK_INTERVAL))
		{
			// One last check, since the child may have met the condition just before it ended.
			return condition();
		}
	}
	return false;
}

bool ChildProcess::WaitForEnd(std::chrono::milliseconds deadline)
{
	if (EndsWithin(deadline))
	{
		return true;
	}
	kill(id, SIGKILL);
	EndsWithin(std::chrono::milliseconds(-1));
	return false;
}

bool ChildProcess::Catches(int signal) const
{
	std::ifstream status("/proc/" + std::to_string(id) + "/status");
	std::string line;
	while (std::getline(status, line))
	{
		if (line.rfind("SigCgt:", 0) == 0)
		{
			// Signal n is bit n - 1 of this hexadecimal mask: SIGTERM, 15, is 0x4000.
			unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
			return mask & (1ull << (signal - 1));
		}
	}
	return false;
}

std::string ReadFile(const std::string &path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream content;
	content << file.rdbuf();
	return content.str();
}

std::string MakeTemporaryFolder()
{
	std::string pattern = testing::TempDir() + "quarzel-XXXXXX";
	// mkdtemp replaces the X characters in place, so pattern then holds the real name.
	EXPECT_NE(mkdtemp(pattern.data()), nullptr);
	return pattern;
}

std::string ReadDisplayNumber(int descriptor, std::chrono::milliseconds deadline)
{
	std::string number;
	auto end = std::chrono::steady_clock::now() + deadline;
	while (std::chrono::steady_clock::now() < end)
	{
		pollfd ready{ descriptor, POLLIN, 0 };
		// Waiting in slices of 100 ms lets the loop notice the deadline.
		if (poll(&ready, 1, 100) != 1)
		{
			continue;
		}
		char character = 0;
		// The end of the pipe also stops the reading, but it comes only once every write end is
		// closed, the caller's own included.
		if (read(descriptor, &character, 1) != 1 || character == '\n')
		{
			return number;
		}
		number += character;
	}
	return "";
}
