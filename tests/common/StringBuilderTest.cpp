// Tests of StringBuilder and ByteStringBuilder: number formats, every format modifier, text appends and
// the per-thread streams.
#include "common/StringBuilder.h"
#include "common/ThreadStreams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <thread>

namespace
{
// One row of the format table. The function receives a builder in its default state, may set
// fields before writing, and must leave the whole output in it; name only labels a failure. Since
// append is a plain function pointer, a row's lambda cannot capture anything.
template<class Builder>
struct FormatCase
{
	const char *name;
	const char *expected;
	void (*append)(Builder &builder);
};

// One table for both builders; the expected texts are ASCII, so they are the same for both.
template<class Builder>
std::vector<FormatCase<Builder>> FormatCases()
{
	using std::ios_base;
	// Being constexpr, it can be read by the lambdas below without a capture; a captured variable
	// would stop them from converting to function pointers.
	constexpr double infinity = std::numeric_limits<double>::infinity();
	return {
		{ "int", "42", [](Builder &builder) { builder << 42; } },
		{ "negative int", "-7", [](Builder &builder) { builder << -7; } },
		{ "float widened", "0.1", [](Builder &builder) { builder << 0.1f; } },
		{ "double", "2.5", [](Builder &builder) { builder << 2.5; } },
		{ "general without exponent", "100000", [](Builder &builder) { builder << 100000.0; } },
		{ "general with exponent", "1.23457e+06", [](Builder &builder) { builder << 1234567.0; } },
		{ "small", "0.0001", [](Builder &builder) { builder << 0.0001; } },
		{ "smaller", "1e-05", [](Builder &builder) { builder << 0.00001; } },
		{ "zero precision counts as one", "4", [](Builder &builder) {
			// With neither fixed nor scientific set, precision counts significant digits, and zero
			// is taken as one, so 3.7 rounds to 4.
			builder.precision = 0;
			builder << 3.7;
		} },
		{ "infinities", "inf -inf", [](Builder &builder) { builder << infinity << ' ' << -infinity; } },
		{ "nan", "nan", [](Builder &builder) { builder << std::numeric_limits<double>::quiet_NaN(); } },
		{ "uppercase infinity", "INF", [](Builder &builder) { builder << Format::Uppercase(infinity); } },
		{ "64-bit limits", "-9223372036854775808 18446744073709551615", [](Builder &builder) {
			builder << std::numeric_limits<long long>::min() << ' ' << std::numeric_limits<unsigned long long>::max();
		} },
		{ "byte-sized numbers", "200 -3", [](Builder &builder) { builder << uint8_t(200) << ' ' << int8_t(-3); } },
		{ "precision around", "3.14 2.00 2.5", [](Builder &builder) {
			// The two-argument form switches to fixed notation for its own value only. The last
			// 2.5 is back in general notation with six digits, so it prints without trailing
			// zeros.
			builder << Format::Precision(3.14159, 2) << ' ' << Format::Precision(2.0, 2) << ' ' << 2.5;
		} },
		{ "precision kept", "2.5 3.0", [](Builder &builder) { builder << Format::Precision(1) << 2.5 << ' ' << 3.0; } },
		{ "precision keeps scientific", "1.235e+03", [](Builder &builder) {
			// Precision chooses fixed only when no notation was chosen before. With scientific
			// already set, 1234.56 gives 1.235e+03; the next row, without the flag, gives
			// 1234.560.
			builder.flags |= ios_base::scientific;
			builder << Format::Precision(1234.56, 3);
		} },
		{ "precision sets fixed", "1234.560", [](Builder &builder) { builder << Format::Precision(1234.56, 3); } },
		{ "hex width", "000000ff", [](Builder &builder) { builder << Format::Hex(Format::Width(255, 8)); } },
		{ "width fills zeros", "005", [](Builder &builder) { builder << Format::Width(5, 3); } },
		{ "hex int pattern", "ffffffff", [](Builder &builder) { builder << Format::Hex(-1); } },
		{ "hex short pattern", "ffff", [](Builder &builder) { builder << Format::Hex(short(-1)); } },
		{ "hex 64-bit pattern", "ffffffffffffffff", [](Builder &builder) { builder << Format::Hex(-1LL); } },
		{ "kept modifiers", "FF00800A", [](Builder &builder) {
			// Modifiers without a value stay in force, so all four numbers come out as two
			// uppercase hex digits: FF, 00, 80, 0A.
			builder << Format::Uppercase() << Format::Hex() << Format::Width(2) << 255 << 0 << 128 << 10;
		} },
		{ "width around one value", "0000078", [](Builder &builder) { builder << Format::Width(7, 6) << 8; } },
		{ "width keeps a chosen fill", "***7", [](Builder &builder) {
			// Format::Width changes the fill to zero only while it is still the default space, as
			// in the row giving 005. A fill picked earlier is used as it is.
			builder.fill = '*';
			builder << Format::Width(4) << 7;
		} },
		{ "width around restores fill", "***78*9", [](Builder &builder) {
			// Traced: 7 in width 4 gives ***7, then 8 is written with the old width of 0 and gets
			// no padding, then 9 in width 2 gives *9.
			builder.fill = '*';
			builder << Format::Width(7, 4) << 8 << Format::Width(9, 2);
		} },
		{ "width never shortens", "12345", [](Builder &builder) {
			builder.width = 2;
			builder << 12345;
		} },
		{ "text ignores width", "ab    7", [](Builder &builder) {
			// Setting the field directly, unlike Format::Width, leaves the space fill alone. The
			// text "ab" is neither padded nor uses up the width, so 7 still gets four spaces.
			builder.width = 5;
			builder << "ab" << 7;
		} },
		{ "width applies to every number", "  1  2", [](Builder &builder) {
			// A standard stream drops its width after one output; the builder's width field lasts
			// until it is changed, so both numbers are padded.
			builder.width = 3;
			builder << 1 << 2;
		} },
		// A flag modifier around one value puts its fields back to the defaults, not to what they were.
		{ "flag modifier around resets to default", "ff 255", [](Builder &builder) {
			builder << Format::Hex() << Format::Hex(255) << ' ' << 255;
		} },
		{ "flag modifier around leaves other fields", "FF ff", [](Builder &builder) {
			// Uppercase around one value clears only its own flag afterwards. The hex base set
			// before stays, so the second 255 is ff and not 255.
			builder << Format::Hex() << Format::Uppercase(255) << ' ' << 255;
		} },
		{ "precision around restores flags", "+2.50 +2.5", [](Builder &builder) {
			// Fixed notation must go away after the value while showpos survives: the second
			// number keeps its plus sign but loses the extra zero.
			builder.flags |= ios_base::showpos;
			builder << Format::Precision(2.5, 2) << ' ' << 2.5;
		} },
		{ "show point", "2.00000 2", [](Builder &builder) { builder << Format::ShowPoint(2.0) << ' ' << 2.0; } },
		{ "show point kept", "2.00000", [](Builder &builder) { builder << Format::ShowPoint() << 2.0; } },
		{ "show sign", "+5 5", [](Builder &builder) {
			// The plus sign belongs to signed conversions only, so the unsigned 5u prints without
			// one.
			builder.flags |= ios_base::showpos;
			builder << 5 << ' ' << 5u;
		} },
		{ "left adjustment", "7   |", [](Builder &builder) {
			builder.flags |= ios_base::left;
			builder.width = 4;
			builder << 7 << '|';
		} },
		{ "internal adjustment", "0x00ff", [](Builder &builder) {
			// Plain assignment also drops the default decimal flag, and Hex() then picks the base.
			// Internal adjustment puts the fill between prefix and digits: 0x, two zeros, ff, six
			// characters in all.
			builder.flags = ios_base::internal | ios_base::showbase;
			builder << Format::Hex() << Format::Width(6) << 255;
		} },
		{ "show base", "0xff 0XFF", [](Builder &builder) {
			builder.flags |= ios_base::showbase;
			builder << Format::Hex(255) << ' ' << Format::Hex(Format::Uppercase(255));
		} },
		{ "octal", "10 37777777777", [](Builder &builder) {
			// The old base has to be cleared first. With dec and oct both set, the stream would
			// recognise neither as the single base and print decimal. The negative number appears
			// as its 32-bit pattern, eleven octal digits.
			builder.flags = (builder.flags & ~ios_base::basefield) | ios_base::oct;
			builder << 8 << ' ' << -1;
		} },
		{ "characters", "{1}", [](Builder &builder) { builder << '{' << 1 << '}'; } },
	};
}

// Runs the table for one builder type; convert turns the ASCII expectation into the string type
// which that builder's Build returns.
template<class Builder>
void CheckFormatCases(auto convert)
{
	for (const auto &testCase : FormatCases<Builder>())
	{
		// A new builder for each row keeps fields and modifiers that one row leaves set from
		// changing the next.
		Builder builder;
		testCase.append(builder);
		EXPECT_EQ(builder.Build(), convert(testCase.expected)) << testCase.name;
	}
}
}

TEST(Builders, NumberFormatsAndModifiers)
{
	CheckFormatCases<ByteStringBuilder>([](const char *text) { return ByteString(text); });
	CheckFormatCases<StringBuilder>([](const char *text) { return ByteString(text).WidenToString(); });
}

TEST(Builders, DefaultFormat)
{
	// These defaults matter beyond a new builder: they are what a flag modifier around one value
	// puts back, and the space fill is what Format::Width looks for.
	StringBuilder builder;
	EXPECT_EQ(builder.flags, std::ios_base::dec | std::ios_base::skipws);
	EXPECT_EQ(builder.fill, U' ');
	EXPECT_EQ(builder.width, 0);
	EXPECT_EQ(builder.precision, 6);
	ByteStringBuilder bytes;
	EXPECT_EQ(bytes.fill, ' ');
	EXPECT_EQ(bytes.precision, 6);
}

TEST(Builders, ModifiersAroundOneValueLeaveTheFormat)
{
	ByteStringBuilder builder;
	builder.fill = '#';
	builder.width = 3;
	// Nested modifiers both apply to the one value: 1.500 is five characters, so width 8 adds
	// three of the chosen fill. Afterwards each field must hold the builder's own setting again,
	// here width 3 and not 0.
	builder << Format::Width(Format::Precision(1.5, 3), 8);
	EXPECT_EQ(builder.Build(), "###1.500");
	EXPECT_EQ(builder.fill, '#');
	EXPECT_EQ(builder.width, 3);
	EXPECT_EQ(builder.precision, 6);
	EXPECT_FALSE(builder.flags & std::ios_base::fixed);
}

TEST(StringBuilder, TextAppends)
{
	StringBuilder builder;
	// Narrow text is decoded as UTF-8 one append at a time. C3 A9 is valid and becomes the single
	// unit E9, while C3 28 is malformed and falls back to one unit per byte.
	builder << "\xC3\xA9" << "\xC3\x28" << String(U"\u20AC") << U"\U0001F600" << U'\u00FF' << '!';
	builder.AppendRun(U"abcdef", 3);
	EXPECT_EQ(builder.Build(), String(U"\u00E9\u00C3(\u20AC\U0001F600\u00FF!abc"));
	StringBuilder escapes;
	escapes << "\x0F\xFF\x80\x01" << "\x08w";
	EXPECT_EQ(escapes.Build(), String(U"\x0F\u00FF\u0080\x01\x08w")) << "colour escapes arrive as units of their value";
}

TEST(ByteStringBuilder, TextAppends)
{
	ByteStringBuilder builder;
	// The byte builder copies bytes without decoding, so C3 A9 stays two bytes. The embedded NUL
	// needs the explicit lengths here and in the expected text of eight bytes.
	builder << "\xC3\xA9" << ByteString("x\0y", 3) << 'z';
	builder.AppendRun("abcdef", 2);
	EXPECT_EQ(builder.Build(), ByteString("\xC3\xA9x\0yzab", 8));
}

TEST(Builders, NullTextIsALogicError)
{
	StringBuilder units;
	units << "kept";
	// The casts select the pointer overloads. The error has to come before anything is appended,
	// because the text already in the builder is compared afterwards.
	EXPECT_THROW(units << static_cast<const char32_t *>(nullptr), std::logic_error);
	EXPECT_THROW(units << static_cast<const char *>(nullptr), std::logic_error);
	EXPECT_EQ(units.Build(), String(U"kept"));
	ByteStringBuilder bytes;
	bytes << "kept";
	EXPECT_THROW(bytes << static_cast<const char *>(nullptr), std::logic_error);
	EXPECT_EQ(bytes.Build(), "kept");
}

TEST(Builders, BuildLeavesTheBuilderUsable)
{
	ByteStringBuilder builder;
	builder << "a" << 1;
	EXPECT_EQ(builder.Build(), "a1");
	EXPECT_EQ(builder.Build(), "a1");
	builder << "b";
	EXPECT_EQ(builder.Build(), "a1b");
}

TEST(Builders, BuildInOneCall)
{
	EXPECT_EQ(String::Build("Requires version ", 97, ".", 3), String(U"Requires version 97.3"));
	// Text pieces are decoded as in a builder, so C3 A9 becomes one unit. The unsigned argument
	// must keep its type, or it would print as -1.
	EXPECT_EQ(String::Build("Bad \xC3\xA9lement ", 4294967295u, " x"), String(U"Bad \u00E9lement 4294967295 x"));
	EXPECT_EQ(String::Build("n=", -12), String(U"n=-12"));
	EXPECT_EQ(ByteString::Build(-12), "-12");
	EXPECT_EQ(ByteString::Build("id=", 7, "&page=", 2), "id=7&page=2");
}

TEST(ThreadStreams, EachThreadHasItsOwn)
{
	ByteStringBuilder mainBuilder;
	mainBuilder << Format::Hex(255);
	auto &mainStreams = ThreadStreams::ForThisThread();
	auto mainFlags = mainStreams.narrow.flags();
	// The flags of the last output remain on the thread's stream. That is the mark which the other
	// thread's decimal output must not disturb, so the test is pointless without it.
	ASSERT_TRUE(mainFlags & std::ios_base::hex);

	ThreadStreams *otherStreams = nullptr;
	ByteString otherText;
	long long otherValue = 0;
	std::thread other([&] {
		ByteStringBuilder builder;
		builder << 42;
		otherText = builder.Build();
		ByteString("12").SplitNumber(otherValue);
		otherStreams = &ThreadStreams::ForThisThread();
	});
	// After the join the values written by the other thread can be read here. Its streams may be
	// gone with it, so only their address is compared and the pointer is never followed.
	other.join();

	EXPECT_NE(otherStreams, &mainStreams);
	EXPECT_EQ(otherText, "42");
	EXPECT_EQ(otherValue, 12);
	EXPECT_EQ(mainStreams.narrow.flags(), mainFlags) << "another thread's use leaves this thread's stream alone";
	// Text is not left behind in the stream buffers between uses, although flags are.
	EXPECT_TRUE(mainStreams.narrow.str().empty());
	EXPECT_TRUE(mainStreams.wide.str().empty());
}

TEST(ThreadStreams, ThreadsFormatAtOnceWithoutMixing)
{
	constexpr int count = 2000;
	// Each thread writes a number in its own base and reads it back in the same base. If the hex
	// flag leaked into the decimal thread, 16 would be written as 10 and read back as ten, which
	// counts as a mismatch.
	auto work = [](bool hex, int &mismatches) {
		for (int i = 0; i < count; ++i)
		{
			ByteStringBuilder builder;
			if (hex)
			{
				builder << Format::Hex(Format::Width(i, 4));
			}
			else
			{
				builder << i;
			}
			int back = builder.Build().ToNumber<int>(hex ? Format::Hex() : Format::FlagModifier{}, true);
			mismatches += back != i;
		}
	};
	int hexMismatches = 0;
	int decimalMismatches = 0;
	// std::thread copies its arguments, so the counters go in through std::ref. Each thread has
	// its own counter, and both are read only after the joins.
	std::thread hexThread(work, true, std::ref(hexMismatches));
	std::thread decimalThread(work, false, std::ref(decimalMismatches));
	hexThread.join();
	decimalThread.join();
	EXPECT_EQ(hexMismatches, 0);
	EXPECT_EQ(decimalMismatches, 0);
}
