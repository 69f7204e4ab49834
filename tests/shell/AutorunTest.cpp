// The quarzel program in a window on an X server of the test's own runs the autorun.lua of its data folder on
// its first frame, and what the script prints reaches the program's standard output.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::chrono::milliseconds DEADLINE(30000);
const char PRINTED[] = "autorun printed 42";

TEST(AutorunTest, PrintInAutorunReachesStandardOutput)
{
	std::string folder = MakeTemporaryFolder();
	int displayPipe[2];
	ASSERT_EQ(pipe(displayPipe), 0);
	ChildProcess server({ "/usr/bin/Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
							"1024x768x24", "-nolisten", "tcp" },
		{}, folder + "/xvfb.log");
	close(displayPipe[1]);
	std::string display = ReadDisplayNumber(displayPipe[0], DEADLINE);
	close(displayPipe[0]);
	ASSERT_FALSE(display.empty()) << ReadFile(folder + "/xvfb.log");

	std::string data = folder + "/data";
	ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
	// Preferences of an earlier run: no first-run prompts stand before the game screen's first frame.
	std::ofstream(data + "/quarzel.pref") << "{}";
	std::ofstream(data + "/autorun.lua") << "print('autorun printed ' .. 6 * 7)";
	std::string output = folder + "/quarzel.log";
	ChildProcess program({ QUARZEL_EXECUTABLE, "ddir", data, "disable-network" },
		{ "DISPLAY=:" + display, "SDL_VIDEODRIVER=x11" }, output);

	EXPECT_TRUE(program.WaitUntil([&] { return ReadFile(output).find(PRINTED) != std::string::npos; }, DEADLINE))
		<< ReadFile(output);
	kill(program.Id(), SIGTERM);
	ASSERT_TRUE(program.WaitForEnd(DEADLINE));
	EXPECT_NE(ReadFile(output).find(PRINTED), std::string::npos) << ReadFile(output);
}
}
