// Tests of the text helpers: URL encoding, date formatting under a fixed time zone and text cleaning.
#include "common/CleanText.h"
#include "common/DateFormat.h"
#include "common/UrlEncode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace
{
struct UrlCase
{
	ByteString text;
	const char *encoded;
};

// Letters and digits pass through and other bytes become a percent sign with two uppercase hex
// digits, even the marks - _ . ~ which many encoders keep. The last row shows that encoding stops
// at a NUL.
const UrlCase urlCases[] = {
	{ "a b/c", "a%20b%2Fc" },
	{ "\xC3\xA9", "%C3%A9" },
	{ "-_.~", "%2D%5F%2E%7E" },
	{ "", "" },
	{ "AZaz09", "AZaz09" },
	{ "\x01\x7F\x80\xFF", "%01%7F%80%FF" },
	{ ByteString("ab\0cd", 5), "ab" },
};
}

TEST(UrlEncode, KeepsOnlyLettersAndDigits)
{
	for (const auto &testCase : urlCases)
	{
		EXPECT_EQ(UrlEncode(testCase.text), testCase.encoded);
	}
}

namespace
{
// Sets the process's time zone for one test and goes back to UTC, the zone the tests run in.
class TimeZone
{
public:
	explicit TimeZone(const char *zone)
	{
		// The 1 makes setenv replace an existing value, and tzset makes the C library read the
		// variable again.
		setenv("TZ", zone, 1);
		tzset();
	}
	// Runs however the test body ends, so the zone cannot leak into a later test. It sets UTC
	// outright and does not bring back an earlier value.
	~TimeZone()
	{
		setenv("TZ", "UTC", 1);
		tzset();
	}
};

constexpr std::time_t Day = 24 * 60 * 60;

int DayOfYearUtc(std::time_t time)
{
	std::tm brokenDown{};
	gmtime_r(&time, &brokenDown);
	return brokenDown.tm_yday;
}

std::time_t StartOfTodayUtc()
{
	std::time_t now = std::time(nullptr);
	// time_t counts 86400 seconds for each day since the epoch, so the remainder is the time since
	// midnight UTC.
	return now - now % Day;
}
}

TEST(FormatDate, UsesTheLocalTimeZone)
{
	EXPECT_EQ(FormatDate(0, "%Y-%m-%d %H:%M:%S"), "1970-01-01 00:00:00");
	// Day 40 counted from 1 January: 31 days reach 1 February and nine more reach the 10th.
	EXPECT_EQ(FormatDate(40 * Day, "%d %B %Y"), "10 February 1970");
	// In this POSIX notation the zone lies five hours behind UTC and has no summer time, so the
	// epoch falls at 19:00 on the day before.
	TimeZone eastern("EST5");
	EXPECT_EQ(FormatDate(0, "%Y-%m-%d %H:%M:%S"), "1969-12-31 19:00:00");
}

TEST(FormatDate, ResultTooLongIsEmpty)
{
	// The pattern has no conversions, so its length is the length of the result: 127 characters
	// still fit, and one more makes the whole result empty instead of cutting it.
	EXPECT_EQ(FormatDate(0, ByteString(127, 'x')), ByteString(127, 'x'));
	EXPECT_EQ(FormatDate(0, ByteString(128, 'x')), "");
}

TEST(FormatShortDate, PatternByDistanceFromNow)
{
	std::time_t now = std::time(nullptr);
	EXPECT_EQ(FormatShortDate(now), FormatDate(now, "%H:%M:%S"));
	EXPECT_EQ(FormatShortDate(0), "01 Jan 1970");
	// Needs another day in the same year. Yesterday serves except on 1 January, when it would fall
	// in the old year and tomorrow is taken instead.
	std::time_t sameYear = StartOfTodayUtc() + (DayOfYearUtc(now) > 0 ? -Day : Day);
	EXPECT_EQ(FormatShortDate(sameYear), FormatDate(sameYear, "%d %B"));
}

TEST(FormatShortDate, ComparesUtcDaysButShowsLocalTime)
{
	TimeZone eastern("EST5");
	// One in the morning UTC today is the evening before in this zone, still "today" by the UTC date.
	std::time_t earlyToday = StartOfTodayUtc() + 60 * 60;
	EXPECT_EQ(FormatShortDate(earlyToday), "20:00:00");
}

namespace
{
struct CleanCase
{
	const char *name;
	std::u32string text;
	bool asciiOnly;
	bool removeColour;
	bool newlinesToSpaces;
	bool digitsOnly;
	std::u32string cleaned;
};

// Unit 15 starts an escape with three more units, 8 one with a single unit, and 14 stands alone.
// Units inside an escape are never judged as text: with colour removed and digits only, 15 takes
// 1, 2 and 3 with it, 8 takes 9, and just the 4 remains. An escape cut off by the end of the text
// is removed as far as it goes.
const CleanCase cleanCases[] = {
	{ "rgb escape removed", { 15, 255, 0, 0, 'H', 'i' }, false, true, false, false, U"Hi" },
	{ "named escape removed", { 8, 'w', 'H', 'i' }, false, true, false, false, U"Hi" },
	{ "default escape removed", { 'a', 14, 'b' }, false, true, false, false, U"ab" },
	{ "cut rgb escape removed whole", { 'a', 15, 1, 2 }, false, true, false, false, U"a" },
	{ "cut named escape removed", { 'a', 8 }, false, true, false, false, U"a" },
	{ "escapes kept without the flag", { 8, 'w', 14, 15, 1, 2, 3, '\n' }, false, false, false, false,
		{ 8, 'w', 14, 15, 1, 2, 3, '\n' } },
	{ "ascii keeps escape units", { 15, 200, 201, 202, 'a', 0xE9, 'b' }, true, false, false, false,
		{ 15, 200, 201, 202, 'a', 'b' } },
	{ "ascii steps over a named escape", { 8, 0xE9, 0xE9 }, true, false, false, false, { 8, 0xE9 } },
	{ "ascii removes control units", { 1, '\t', 11, 12, 'a', 127 }, true, false, false, false, U"a" },
	{ "digits only", U"12a3", false, false, false, true, U"123" },
	{ "digits keep a newline", U"1\n2", false, false, false, true, U"1\n2" },
	{ "digits with newlines to spaces", U"1\n2", false, false, true, true, U"1 2" },
	{ "carriage return to space", U"a\rb\nc", false, false, true, false, U"a b c" },
	{ "digits keep a default escape", { 14, '5', 'x' }, false, false, false, true, { 14, '5' } },
	{ "colour and digits", { 15, '1', '2', '3', '4', 'x', 8, '9' }, false, true, false, true, U"4" },
	{ "digits win over ascii", U"a1\u00E92", true, false, false, true, U"12" },
};
}

TEST(CleanText, FiltersByFlags)
{
	for (const auto &testCase : cleanCases)
	{
		EXPECT_EQ(CleanText(testCase.text, testCase.asciiOnly, testCase.removeColour, testCase.newlinesToSpaces,
					  testCase.digitsOnly),
			String(testCase.cleaned))
			<< testCase.name;
	}
}

TEST(CleanText, EmptyStaysEmptyUnderEveryFlag)
{
	// Each of the four low bits drives one flag, so counting to 15 covers all sixteen
	// combinations.
	for (int flags = 0; flags < 16; ++flags)
	{
		EXPECT_EQ(CleanText(String(), flags & 1, flags & 2, flags & 4, flags & 8), String());
	}
}
