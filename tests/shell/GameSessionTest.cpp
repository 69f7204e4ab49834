// One session of the quarzel program in a real window, driven by real X input: an X server of the test's own,
// a data folder whose preferences file spares the first-run offer, and xdotool for the mouse and the keys.
// The user draws DUST, pauses, steps one frame, undoes and takes a stamp, with a screenshot (F2) after each
// step; each screenshot is decoded here, independently of the program's encoder, and kept in the build folder.
#include "WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace
{
constexpr int FIELD_WIDTH = 612;
constexpr int FIELD_HEIGHT = 384;
// DUST as the renderer draws it: its element colour.
constexpr uint32_t DUST_COLOUR = 0xFFE0A0;

class GameSessionTest : public WindowSessionTest
{
protected:
	std::string Screenshot(int number)
	{
		char name[32];
		std::snprintf(name, sizeof name, "screenshot_%06d.png", number);
		return data + "/" + name;
	}

	// F2, then waits for the screenshot's file (written whole, under its name only once complete) and decodes it.
	DecodedPng TakeScreenshot(ChildProcess &program, int number, const std::string &keepAs)
	{
		Xdotool({ "key", "F2" });
		std::string path = Screenshot(number);
		EXPECT_TRUE(program.WaitUntil([&] { return std::filesystem::exists(path); }, SESSION_DEADLINE)) << path;
		return Decode(path, keepAs);
	}

	// F2 until the first screenshot is written; a key that came before the loop took input is lost.
	bool WaitForFirstScreenshot(ChildProcess &program, DecodedPng &picture)
	{
		constexpr std::chrono::milliseconds ONE_TRY(2000);
		for (int attempt = 0; attempt < 15; attempt++)
		{
			Xdotool({ "key", "F2" });
			if (program.WaitUntil([&] { return std::filesystem::exists(Screenshot(0)); }, ONE_TRY))
			{
				picture = Decode(Screenshot(0), "session-start.png");
				return true;
			}
		}
		return false;
	}

	// Keeps the file in the build folder and decodes it.
	DecodedPng Decode(const std::string &path, const std::string &keepAs)
	{
		std::string file = ReadFile(path);
		KeepInBuildFolder(file, keepAs);
		DecodedPng decoded;
		EXPECT_TRUE(DecodePng(file, decoded)) << path;
		EXPECT_EQ(decoded.width, FIELD_WIDTH) << path;
		EXPECT_EQ(decoded.height, FIELD_HEIGHT) << path;
		return decoded;
	}

	static int CountDust(const DecodedPng &picture)
	{
		return int(std::count(picture.pixels.begin(), picture.pixels.end(), DUST_COLOUR));
	}
};

TEST_F(GameSessionTest, DrawPauseStepUndoAndStampWithAScreenshotAfterEach)
{
	std::unique_ptr<ChildProcess> started = StartProgram();
	ChildProcess &program = *started;
	std::string window = WaitForWindow(program);
	ASSERT_FALSE(window.empty()) << ReadFile(output);
	// The window is mapped before the game's loop takes input: the first screenshot shows that it does.
	DecodedPng start;
	ASSERT_TRUE(WaitForFirstScreenshot(program, start)) << ReadFile(output);
	EXPECT_EQ(CountDust(start), 0);

	Drag(window, 100, 100, 200, 100);
	DecodedPng drawn = TakeScreenshot(program, 1, "session-drawn.png");
	EXPECT_GT(CountDust(drawn), 0);

	Xdotool({ "key", "space" });
	DecodedPng paused = TakeScreenshot(program, 2, "session-paused.png");
	EXPECT_GT(CountDust(paused), 0);

	Xdotool({ "key", "f" });
	DecodedPng stepped = TakeScreenshot(program, 3, "session-stepped.png");
	EXPECT_GT(CountDust(stepped), 0);

	Xdotool({ "key", "ctrl+z" });
	DecodedPng undone = TakeScreenshot(program, 4, "session-undone.png");
	EXPECT_EQ(CountDust(undone), 0);

	int stamps = FilesIn("stamps", ".stm");
	Xdotool({ "key", "s" });
	Drag(window, 20, 20, 300, 200);
	ASSERT_TRUE(program.WaitUntil([&] { return FilesIn("stamps", ".stm") == stamps + 1; }, SESSION_DEADLINE)) << ReadFile(output);
	TakeScreenshot(program, 5, "session-stamped.png");

	kill(program.Id(), SIGTERM);
	EXPECT_TRUE(program.WaitForEnd(SESSION_DEADLINE));
}
}
