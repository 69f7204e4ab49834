// The quarzel program as a child in a data folder of its own, under SDL's dummy video driver: it reads its
// keywords, quits on SIGTERM (SDL makes it a quit request) after a normal shut-down, and leaves the
// preferences that start-up and shut-down store.
#include "ChildProcess.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <csignal>
#include <fstream>

namespace
{
constexpr std::chrono::milliseconds DEADLINE(30000);

Json::Value ReadPreferences(const std::string &folder)
{
	Json::Value preferences;
	std::istringstream text(ReadFile(folder + "/quarzel.pref"));
	Json::CharReaderBuilder builder;
	std::string errors;
	EXPECT_TRUE(Json::parseFromStream(builder, text, &preferences, &errors)) << errors;
	return preferences;
}

// Runs the program in the folder until SDL has taken over SIGTERM, then sends it.
void RunUntilTerminated(const std::string &folder, std::vector<std::string> keywords)
{
	std::vector<std::string> arguments{ QUARZEL_EXECUTABLE, "ddir", folder, "disable-network" };
	arguments.insert(arguments.end(), keywords.begin(), keywords.end());
	ChildProcess program(arguments, {}, folder + "/output.txt");
	ASSERT_TRUE(program.WaitUntil([&] { return program.Catches(SIGTERM); }, DEADLINE))
		<< ReadFile(folder + "/output.txt");
	kill(program.Id(), SIGTERM);
	ASSERT_TRUE(program.WaitForEnd(DEADLINE));
	ASSERT_TRUE(program.Exited()) << ReadFile(folder + "/output.txt");
	EXPECT_EQ(program.ExitStatus(), 0) << ReadFile(folder + "/output.txt");
}

TEST(ProgramTest, AFirstRunQuitsOnSigtermAndStoresScaleAndCentredPosition)
{
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
	SDL_Rect display;
	ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
	std::string folder = MakeTemporaryFolder();

	RunUntilTerminated(folder, {});

	Json::Value preferences = ReadPreferences(folder);
	EXPECT_EQ(preferences["Scale"], 1);
	// Centred on the display; the dummy driver draws no borders.
	EXPECT_EQ(preferences["WindowX"], display.x + (display.w - 629) / 2);
	EXPECT_EQ(preferences["WindowY"], display.y + (display.h - 424) / 2);
}

TEST(ProgramTest, KeywordsChangeTheStoredDisplayAndProxyPreferences)
{
	struct Case
	{
		std::vector<std::string> keywords;
		int scale;
		bool fullscreen;
		const char *proxy;
	};
	const std::vector<Case> cases{
		{ {}, 2, false, "old.example:3128" },
		{ { "scale:3" }, 3, false, "old.example:3128" },
		{ { "scale:25" }, 1, false, "old.example:3128" },
		{ { "scale:0" }, 1, false, "old.example:3128" },
		{ { "scale:two" }, 2, false, "old.example:3128" },
		{ { "kiosk" }, 2, true, "old.example:3128" },
		{ { "proxy:false" }, 2, false, "" },
		{ { "proxy:new.example:8080" }, 2, false, "new.example:8080" },
	};
	for (const Case &each : cases)
	{
		std::string folder = MakeTemporaryFolder();
		SCOPED_TRACE(folder);
		std::ofstream(folder + "/quarzel.pref") << R"({ "Scale": 2, "Proxy": "old.example:3128" })";

		RunUntilTerminated(folder, each.keywords);

		Json::Value preferences = ReadPreferences(folder);
		EXPECT_EQ(preferences["Scale"], each.scale);
		EXPECT_EQ(preferences.get("Fullscreen", false), each.fullscreen);
		EXPECT_EQ(preferences["Proxy"], each.proxy);
	}
}

TEST(ProgramTest, WithoutVideoTheProgramSaysWhyAndEndsWithStatusOne)
{
	std::string folder = MakeTemporaryFolder();
	ChildProcess program({ QUARZEL_EXECUTABLE, "ddir", folder, "redirect", "disable-network" },
		{ "SDL_VIDEODRIVER=no-such-driver" });

	ASSERT_TRUE(program.WaitForEnd(DEADLINE));

	ASSERT_TRUE(program.Exited());
	EXPECT_EQ(program.ExitStatus(), 1);
	EXPECT_EQ(ReadFile(folder + "/stderr.log").rfind("Initializing SDL: ", 0), 0u) << ReadFile(folder + "/stderr.log");
	// The client was shut down: its preferences file is written.
	EXPECT_TRUE(ReadPreferences(folder).isObject());
}
}
