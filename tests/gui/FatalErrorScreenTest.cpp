// The fatal-error screen, run in a helper program started as a child: signals on the main thread (also while
// the canvas draws into a panel's buffer) and on a worker, an abort, an escaping exception, and a second signal
// while the screen is up. Checked are the frame the screen presented, against a drawing of its texts over the
// helper's scene, and how the child ended.
#include "FatalScreenScene.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{
constexpr int CHILD_DEADLINE_MILLISECONDS = 30000;

struct ChildEnd
{
	bool exited = false;
	int status = -1;
	bool signalled = false;
	int signal = 0;
};

// Runs the helper and waits for it to end, at most until the deadline, after which it is killed.
ChildEnd RunHelper(const std::string &mode, const std::string &framePath)
{
	std::vector<std::string> arguments{ QUARZEL_FATAL_SCREEN_HELPER, mode, framePath };
	std::vector<char *> argv;
	for (std::string &argument : arguments)
	{
		argv.push_back(argument.data());
	}
	argv.push_back(nullptr);
	pid_t child = 0;
	EXPECT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
	int pidfd = int(syscall(SYS_pidfd_open, child, 0));
	EXPECT_GE(pidfd, 0) << std::strerror(errno);
	pollfd ended{ pidfd, POLLIN, 0 };
	int ready = poll(&ended, 1, CHILD_DEADLINE_MILLISECONDS);
	close(pidfd);
	if (ready != 1)
	{
		kill(child, SIGKILL);
		ADD_FAILURE() << "the helper did not end in time in mode " << mode;
	}
	int status = 0;
	EXPECT_EQ(waitpid(child, &status, 0), child);
	ChildEnd end;
	end.exited = WIFEXITED(status);
	end.status = end.exited ? WEXITSTATUS(status) : -1;
	end.signalled = WIFSIGNALED(status);
	end.signal = end.signalled ? WTERMSIG(status) : 0;
	return end;
}

std::vector<uint32_t> ReadFrame(const std::string &path)
{
	std::vector<uint32_t> frame(size_t(WINDOWW) * WINDOWH);
	std::ifstream file(path, std::ios::binary);
	file.read(reinterpret_cast<char *>(frame.data()), std::streamsize(frame.size() * sizeof(uint32_t)));
	EXPECT_EQ(size_t(file.gcount()), frame.size() * sizeof(uint32_t)) << path;
	return frame;
}

// The screen as its description draws it: the scene shaded, then the three texts sharing the left edge that
// centres the message, at y = 112, 126 and 140 on the 424-pixel screen.
std::vector<uint32_t> ExpectedScreen(const String &details)
{
	Canvas canvas;
	DrawFatalScreenScene(canvas);
	canvas.FillRect(0, 0, WINDOWW, WINDOWH, 17, 114, 169, 210);
	String message = "An unrecoverable fault has occurred, please report the error by visiting the website below\n" +
		ByteString(FATAL_SCREEN_WEB_ADDRESS).WidenToString();
	int messageWidth = 0;
	int messageHeight = 0;
	Canvas::TextSize(message, messageWidth, messageHeight);
	int x = WINDOWW / 2 - messageWidth / 2;
	canvas.DrawText(x, 112, "ERROR", 255, 255, 255, 255);
	canvas.DrawText(x, 126, "Details: " + details, 255, 255, 255, 255);
	canvas.DrawText(x, 140, message, 255, 255, 255, 255);
	return std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + WINDOWW * WINDOWH);
}

class FatalErrorScreenTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		folder = std::filesystem::temp_directory_path() /
			("quarzel-fatal-screen-" + std::to_string(getpid()) + "-" +
				::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::create_directories(folder);
	}
	void TearDown() override
	{
		std::filesystem::remove_all(folder);
	}

	std::filesystem::path folder;
};

TEST_F(FatalErrorScreenTest, EachFatalPathShowsItsDetailsAndEndsWithStatus255AfterTheQuit)
{
	struct Case
	{
		const char *mode;
		String details;
	};
	const Case cases[] = {
		{ "main-signal", "Memory read/write error" },
		{ "signal-in-panel", "Memory read/write error" },
		{ "worker-signal", "Floating point exception" },
		{ "abort", "Unexpected program abort" },
		{ "exception", String(U"Could not read the save \u00E9") },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.mode);
		std::string framePath = (folder / (std::string(testCase.mode) + ".frame")).string();
		ChildEnd end = RunHelper(testCase.mode, framePath);
		EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
		EXPECT_EQ(end.status, 255);
		std::vector<uint32_t> expected = ExpectedScreen(testCase.details);
		std::vector<uint32_t> frame = ReadFrame(framePath);
		size_t differences = 0;
		for (size_t i = 0; i < frame.size(); ++i)
		{
			differences += frame[i] != expected[i];
		}
		EXPECT_EQ(differences, 0u);
	}
}

TEST_F(FatalErrorScreenTest, ASecondSignalDuringTheScreenTakesItsDefaultAction)
{
	ChildEnd end = RunHelper("second-signal", (folder / "second.frame").string());
	EXPECT_TRUE(end.signalled);
	EXPECT_EQ(end.signal, SIGILL);
}
}
