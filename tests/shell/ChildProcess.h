// A program run as a child of the test, with a deadline on everything the test waits for.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess
{
public:
	// Starts the program with the arguments (the program's path first) and the test's environment, changed by
	// the "NAME=value" entries given; standard output and error go to the file named, when one is.
	ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environmentChanges,
		const std::string &outputPath = "");
	// A child still running is killed.
	~ChildProcess();
	ChildProcess(const ChildProcess &) = delete;
	ChildProcess &operator=(const ChildProcess &) = delete;

	pid_t Id() const
	{
		return id;
	}
	// Checks the condition until it holds (true), the child ends or the deadline passes (false).
	bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds deadline);
	// Waits for the end; false when the deadline passed first (the child is killed then).
	bool WaitForEnd(std::chrono::milliseconds deadline);
	bool Exited() const
	{
		return exited;
	}
	int ExitStatus() const
	{
		return exitStatus;
	}
	// The child's caught signals include this one.
	bool Catches(int signal) const;

private:
	pid_t id = -1;
	int endDescriptor = -1;
	bool ended = false;
	bool exited = false;
	int exitStatus = -1;

	// Waits at most this long for the child to end; true when it did.
	bool EndsWithin(std::chrono::milliseconds timeout);
};

// The display number that Xvfb writes to the descriptor once it takes connections; empty when none came
// before the deadline.
std::string ReadDisplayNumber(int descriptor, std::chrono::milliseconds deadline);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string &path);
// A fresh folder under the test's temporary folder.
std::string MakeTemporaryFolder();
