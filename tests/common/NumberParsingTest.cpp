// Tests of number reading: SplitNumber's split records and ToNumber with its "Not a number" error.
#include "common/String.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

namespace
{
using Value = std::variant<long long, unsigned long long, double>;

// What both posBefore and posAfter hold when no number was read.
constexpr size_t notFound = ByteString::npos;

// One reading: the text, where to start, whether to read as hexadecimal, and what must come back.
// The alternative held by the expected value also selects the type that is read, so the same text
// can have several rows.
struct SplitNumberCase
{
	const char *text;
	size_t position;
	bool hex;
	// The type to read as, and the number expected when found.
	Value expected;
	bool found;
	const char *after;
};

// The type decides how far a number runs: "3.5" read as long long stops at the dot, and read as
// double is taken whole. A started but unfinished exponent such as "2e" fails instead of falling
// back to 2. Too large a value fails, yet "1e-400" underflows to a found 0, and "-1" read as
// unsigned wraps to 2^64 - 1.
const SplitNumberCase splitNumberCases[] = {
	{ "12abc", 0, false, 12LL, true, "abc" },
	{ "12 34", 0, false, 12LL, true, " 34" },
	{ "12 34", 3, false, 34LL, true, "" },
	{ "-5", 0, false, -5LL, true, "" },
	{ "+5", 0, false, 5LL, true, "" },
	{ "0x1F", 0, false, 0LL, true, "x1F" },
	{ "0x1F", 0, true, 31LL, true, "" },
	{ "0X1f", 0, true, 31LL, true, "" },
	{ "1f", 0, true, 31LL, true, "" },
	{ "-1f", 0, true, -31LL, true, "" },
	{ "0x", 0, true, 0LL, false, "" },
	{ "3.5", 0, false, 3LL, true, ".5" },
	{ "3.5", 0, false, 3.5, true, "" },
	{ "1e3", 0, false, 1000.0, true, "" },
	{ "1E+3x", 0, false, 1000.0, true, "x" },
	{ "1e3", 0, false, 1LL, true, "e3" },
	{ "1.5.3", 0, false, 1.5, true, ".3" },
	{ "0x1A", 0, false, 0.0, true, "x1A" },
	{ "12z", 0, false, 12LL, true, "z" },
	{ "x=12;", 2, false, 12ULL, true, ";" },
	{ "2e", 0, false, 0.0, false, "" },
	{ "1e-", 0, false, 0.0, false, "" },
	{ ".", 0, false, 0.0, false, "" },
	{ "+", 0, false, 0LL, false, "" },
	{ " 5", 0, false, 5LL, false, "" },
	{ " 5", 0, false, 5ULL, false, "" },
	{ " 5", 0, false, 5.0, false, "" },
	{ "", 0, false, 0LL, false, "" },
	{ "", 0, false, 0.0, false, "" },
	{ "abc", 3, false, 0LL, false, "" },
	{ "12", 5, false, 0LL, false, "" },
	{ "9223372036854775807", 0, false, 9223372036854775807LL, true, "" },
	{ "-9223372036854775808", 0, false, -9223372036854775807LL - 1, true, "" },
	{ "9223372036854775808", 0, false, 0LL, false, "" },
	{ "18446744073709551615", 0, false, 18446744073709551615ULL, true, "" },
	{ "99999999999999999999", 0, false, 0LL, false, "" },
	{ "99999999999999999999", 0, false, 0ULL, false, "" },
	{ "-1", 0, false, 18446744073709551615ULL, true, "" },
	{ "1e400", 0, false, 0.0, false, "" },
	{ "1e-400", 0, false, 0.0, true, "" },
};

// Gives the same text in either string type; the branch is chosen at compile time, so each
// instantiation holds only the return of its own type.
template<class StringType>
StringType Text(const char *text)
{
	if constexpr (std::is_same_v<StringType, String>)
	{
		return ByteString(text).WidenToString();
	}
	else
	{
		return ByteString(text);
	}
}

template<class StringType>
void CheckSplitNumber(const SplitNumberCase &testCase, const StringType &text)
{
	Format::FlagModifier modifier = testCase.hex ? Format::Hex() : Format::FlagModifier{};
	std::visit(
		[&](auto expected) {
			// The visitor is instantiated for each alternative of the variant, and this
			// declaration passes its type on to SplitNumber.
			decltype(expected) value{};
			auto split = text.SplitNumber(value, testCase.position, modifier);
			EXPECT_EQ(split.posFrom, testCase.position);
			EXPECT_FALSE(split.reverse);
			// A failed assertion leaves only the lambda, which is enough because nothing follows
			// the visit.
			ASSERT_EQ(bool(split), testCase.found);
			if (!testCase.found)
			{
				EXPECT_EQ(split.posBefore, notFound);
				EXPECT_EQ(split.posAfter, notFound);
				return;
			}
			EXPECT_EQ(value, expected);
			// A number has no separator to skip, so both positions name the first character not
			// read: 2 for "12abc" read from 0.
			EXPECT_EQ(split.posBefore, split.posAfter);
			EXPECT_EQ(split.After(), Text<StringType>(testCase.after));
		},
		testCase.expected);
}
}

TEST(SplitNumber, ReadsTheNumberAtAPosition)
{
	for (const auto &testCase : splitNumberCases)
	{
		SCOPED_TRACE(testCase.text);
		ByteString bytes(testCase.text);
		CheckSplitNumber(testCase, bytes);
		CheckSplitNumber(testCase, bytes.WidenToString());
	}
}

TEST(SplitNumber, PartsOfTheRecord)
{
	ByteString text("ab12cd");
	long long value = 0;
	auto split = text.SplitNumber(value, 2);
	EXPECT_EQ(split.posBefore, 4u);
	// Before() begins at the position the search started from, not at the start of the text:
	// characters 2 and 3 here, without "ab".
	EXPECT_EQ(split.Before(), "12");
	EXPECT_EQ(split.After(), "cd");
	EXPECT_EQ(text, "ab12cd");
}

TEST(SplitNumber, AnyUnitOutsideAsciiEndsTheRun)
{
	long long value = 0;
	// U+0135 has the low byte of '5'; it must not be taken for a digit.
	String text(U"1\u01352");
	auto split = text.SplitNumber(value);
	ASSERT_TRUE(split);
	EXPECT_EQ(value, 1);
	EXPECT_EQ(split.After(), String(U"\u01352"));
	EXPECT_FALSE(String(U"\uFF11").SplitNumber(value)) << "a full-width digit is not a number";
}

namespace
{
struct ToIntCase
{
	const char *text;
	bool hex;
	bool valid;
	int expected;
};

// Unlike SplitNumber, ToNumber accepts a number only if it fills the whole text, so a trailing
// space is an error. A value too wide for int is still valid and keeps its low 32 bits: 4294967296
// gives 0 and 4294967295 gives -1. Twenty nines do not fit in 64 bits and are an error.
const ToIntCase toIntCases[] = {
	{ "42", false, true, 42 },
	{ "-42", false, true, -42 },
	{ "42 ", false, false, 0 },
	{ " 42", false, false, 0 },
	{ "", false, false, 0 },
	{ "0x10", false, false, 0 },
	{ "0x10", true, true, 16 },
	{ "ff", true, true, 255 },
	{ "4294967296", false, true, 0 },
	{ "4294967295", false, true, -1 },
	{ "12px", false, false, 0 },
	{ "1-2", false, false, 0 },
	{ "1.5", false, false, 0 },
	{ "99999999999999999999", false, false, 0 },
};

template<class StringType>
void CheckToInt(const ToIntCase &testCase, const StringType &text)
{
	Format::FlagModifier modifier = testCase.hex ? Format::Hex() : Format::FlagModifier{};
	// With true as the last argument a bad text gives 0 instead of throwing, which is why every
	// invalid row expects 0.
	EXPECT_EQ(text.template ToNumber<int>(modifier, true), testCase.expected);
	if (testCase.valid)
	{
		EXPECT_EQ(text.template ToNumber<int>(modifier), testCase.expected);
		return;
	}
	try
	{
		text.template ToNumber<int>(modifier);
		// Reached only if the call above returned; an exception of another type passes the handler
		// below and fails the test as well.
		ADD_FAILURE() << "no error";
	}
	catch (const std::runtime_error &error)
	{
		EXPECT_STREQ(error.what(), "Not a number");
	}
}
}

TEST(ToNumber, WholeTextAsInt)
{
	for (const auto &testCase : toIntCases)
	{
		SCOPED_TRACE(testCase.text);
		ByteString bytes(testCase.text);
		CheckToInt(testCase, bytes);
		CheckToInt(testCase, bytes.WidenToString());
	}
}

TEST(ToNumber, OtherTypes)
{
	EXPECT_EQ(String(U"ff").ToNumber<unsigned int>(Format::Hex()), 255u);
	EXPECT_EQ(String(U"-1").ToNumber<unsigned int>(), 4294967295u);
	EXPECT_EQ(String(U"0.1").ToNumber<float>(), 0.1f);
	EXPECT_EQ(String(U"2.5e1").ToNumber<float>(), 25.0f);
	EXPECT_EQ(ByteString("7").ToNumber<int>(true), 7);
	EXPECT_EQ(ByteString("x").ToNumber<int>(true), 0);
	EXPECT_EQ(String(U"1e").ToNumber<float>(true), 0.0f);
	// The C library's strtod would accept "nan", but here it is not a number.
	EXPECT_THROW(String(U"nan").ToNumber<double>(), std::runtime_error);
}
