// The command line's keywords and the readings of their values.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace
{
// Checks how the command line becomes a keyword map, and how scale values, open paths and save
// links are read. Parse puts a program name in front, as a real argument list has, and the keyword
// test compares the whole resulting map, so an unexpected extra key fails too. The other tests
// call one reading function each with good and bad input.
KeywordMap Parse(std::vector<const char *> arguments)
{
	arguments.insert(arguments.begin(), "quarzel");
	return ParseArguments(int(arguments.size()), arguments.data());
}

// The map for no arguments. The key disable-network is absent and appears only when it is given.
const KeywordMap DEFAULTS{
	{ "scale", "" }, { "proxy", "" }, { "open", "" }, { "ddir", "" }, { "qzsave", "" },
	{ "nohud", "false" }, { "sound", "false" }, { "kiosk", "false" }, { "redirect", "false" },
	{ "scripts", "false" },
};

TEST(ParseArgumentsTest, KeywordsAreReadInOrderAndMatchAsTheyMust)
{
	struct Case
	{
		std::vector<const char *> arguments;
		KeywordMap changed;
	};
	// An empty value, as in "scale:", leaves the default, and a repeated keyword takes the last
	// value. The words kiosk, redirect, nohud and sound match as prefixes; scripts and
	// disable-network must match whole. After open or ddir the next argument is the value even if
	// it is a keyword, so "open", "kiosk" leaves kiosk false. After qzsave and its value the rest
	// is ignored.
	const std::vector<Case> cases{
		{ {}, {} },
		{ { "scale:3", "proxy:host:8080" }, { { "scale", "3" }, { "proxy", "host:8080" } } },
		{ { "scale:", "proxy:" }, {} },
		{ { "kioskmode", "redirected", "nohudplease", "soundless" },
			{ { "kiosk", "true" }, { "redirect", "true" }, { "nohud", "true" }, { "sound", "true" } } },
		{ { "scripts", "disable-network" }, { { "scripts", "true" }, { "disable-network", "true" } } },
		{ { "scriptsx", "openx", "disable-networks", "-kiosk", "Kiosk" }, {} },
		{ { "open", "My Save", "ddir", "/tmp/data" }, { { "open", "My Save" }, { "ddir", "/tmp/data" } } },
		{ { "open" }, {} },
		{ { "kiosk", "ddir" }, { { "kiosk", "true" } } },
		{ { "open", "kiosk" }, { { "open", "kiosk" } } },
		{ { "qzsave", "qzsave:12", "kiosk", "scale:2" }, { { "qzsave", "qzsave:12" } } },
		{ { "qzsave" }, {} },
		{ { "scale:2", "scale:4" }, { { "scale", "4" } } },
	};
	for (const Case &each : cases)
	{
		KeywordMap expected = DEFAULTS;
		for (const auto &[keyword, value] : each.changed)
		{
			expected[keyword] = value;
		}
		std::string shown;
		for (const char *argument : each.arguments)
		{
			shown += std::string(" ") + argument;
		}
		EXPECT_EQ(Parse(each.arguments), expected) << "arguments:" << shown;
	}
}

TEST(ScaleKeywordValueTest, OnlyAWholeDecimalNumberCounts)
{
	EXPECT_EQ(ScaleKeywordValue("3"), 3);
	EXPECT_EQ(ScaleKeywordValue("0"), 0);
	EXPECT_EQ(ScaleKeywordValue("25"), 25);
	EXPECT_EQ(ScaleKeywordValue("-2"), -2);
	// The whole text must be the number, without a leading space or a trailing letter. The last
	// entry does not fit an int. Range is not judged here: 0, 25 and -2 are all returned above.
	for (const char *notANumber : { "", "x", "2x", " 2", "2.5", "0x3", "-", "99999999999" })
	{
		EXPECT_EQ(ScaleKeywordValue(notANumber), std::nullopt) << '"' << notANumber << '"';
	}
}

TEST(OpenKeywordPathTest, AnExistingFileIsUsedAsGivenAndANameIsLookedUpInSaves)
{
	std::string existing = std::string(testing::TempDir()) + "opened.qzs";
	std::ofstream(existing) << "save";
	EXPECT_EQ(OpenKeywordPath(existing), existing);
	EXPECT_EQ(OpenKeywordPath("My Save"), "Saves/My Save.qzs");
	// A folder exists but is not a file, so its path is treated as a save's name.
	EXPECT_EQ(OpenKeywordPath(testing::TempDir()), "Saves/" + testing::TempDir() + ".qzs");
	std::remove(existing.c_str());
}

TEST(ParseSaveLinkTest, LinksGiveAnIdOrTheirError)
{
	struct Case
	{
		const char *link;
		int id;
		const char *error;
	};
	// The part from # on is ignored, and all that stands before it must be a number, so "12a#x"
	// fails. A missing colon and a wrong word before the colon give different errors, and each
	// error leaves the id at 0.
	const Case cases[] = {
		{ "qzsave:1234", 1234, "" },
		{ "qzsave:1234#Some title", 1234, "" },
		{ "qzsave:", 0, "No Save ID" },
		{ "qzsave:#1234", 0, "No Save ID" },
		{ "qzsave:abc", 0, "Not a number" },
		{ "qzsave:12a#x", 0, "Not a number" },
		{ "http:1234", 0, "Not a qzsave link" },
		{ "qzsave1234", 0, "Invalid save link" },
	};
	for (const Case &each : cases)
	{
		SaveLink parsed = ParseSaveLink(each.link);
		EXPECT_EQ(parsed.id, each.id) << each.link;
		EXPECT_EQ(parsed.error, each.error) << each.link;
	}
}
}
