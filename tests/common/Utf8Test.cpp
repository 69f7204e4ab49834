// Tests of the strict UTF-8 conversions and their error texts.
#include "common/ConversionError.h"
#include "common/String.h"

#include <gtest/gtest.h>

namespace
{
struct EncodingCase
{
	char32_t unit;
	ByteString bytes;
};

// The rows sit on the limits where the encoded length changes: 7F and 80, 7FF and 800, FFFF and
// 10000. The surrogate values D800 and DFFF are encoded as ordinary three-byte units and decode
// back, so this conversion does not reject them.
const EncodingCase encodingCases[] = {
	{ U'\0', ByteString(1, '\0') },
	{ 0x7F, "\x7F" },
	{ 0x80, "\xC2\x80" },
	{ 0xE9, "\xC3\xA9" },
	{ 0x7FF, "\xDF\xBF" },
	{ 0x800, "\xE0\xA0\x80" },
	{ 0x20AC, "\xE2\x82\xAC" },
	{ 0xD800, "\xED\xA0\x80" },
	{ 0xDFFF, "\xED\xBF\xBF" },
	{ 0xFFFF, "\xEF\xBF\xBF" },
	{ 0x10000, "\xF0\x90\x80\x80" },
	{ 0x1F600, "\xF0\x9F\x98\x80" },
	{ 0x10FFFF, "\xF4\x8F\xBF\xBF" },
};

struct MalformedCase
{
	ByteString bytes;
	const char *message;
	std::u32string lenient;
};

// The message lists at most four bytes, starting at the bad lead byte and not at the start of the
// text, in hex without padding: 80 5 41 42 leaves out the fifth byte. Overlong forms such as C0 80
// and values above 10FFFF such as F4 90 80 80 count as malformed. In the lenient result a bad byte
// becomes the unit of its value.
const MalformedCase malformedCases[] = {
	{ "\xC3\x28", "Could not convert sequence to UTF-8: c3 28", { 0xC3, 0x28 } },
	{ "\xE2\x82", "Could not convert sequence to UTF-8: e2 82", { 0xE2, 0x82 } },
	{ "\x80\x05\x41\x42\x43", "Could not convert sequence to UTF-8: 80 5 41 42", { 0x80, 0x05, 0x41, 0x42, 0x43 } },
	{ "\xC0\x80", "Could not convert sequence to UTF-8: c0 80", { 0xC0, 0x80 } },
	{ "\xC1\xBF", "Could not convert sequence to UTF-8: c1 bf", { 0xC1, 0xBF } },
	{ "\xE0\x9F\x80", "Could not convert sequence to UTF-8: e0 9f 80", { 0xE0, 0x9F, 0x80 } },
	{ "\xF0\x8F\xBF\xBF", "Could not convert sequence to UTF-8: f0 8f bf bf", { 0xF0, 0x8F, 0xBF, 0xBF } },
	{ "\xF4\x90\x80\x80", "Could not convert sequence to UTF-8: f4 90 80 80", { 0xF4, 0x90, 0x80, 0x80 } },
	{ "\xF5\x80\x80\x80", "Could not convert sequence to UTF-8: f5 80 80 80", { 0xF5, 0x80, 0x80, 0x80 } },
	{ "\xFF", "Could not convert sequence to UTF-8: ff", { 0xFF } },
	{ "\xF0\x9F\x98", "Could not convert sequence to UTF-8: f0 9f 98", { 0xF0, 0x9F, 0x98 } },
	{ "a\xC3" "b", "Could not convert sequence to UTF-8: c3 62", { U'a', 0xC3, U'b' } },
	// After a bad lead byte the bytes that followed it are decoded afresh.
	{ "\xE2\x28\xC3\xA9", "Could not convert sequence to UTF-8: e2 28 c3 a9", { 0xE2, 0x28, 0xE9 } },
};
}

TEST(Utf8, EncodesEachRange)
{
	for (const auto &testCase : encodingCases)
	{
		SCOPED_TRACE(uint32_t(testCase.unit));
		EXPECT_EQ(String(1, testCase.unit).EncodeUtf8(), testCase.bytes);
		EXPECT_EQ(testCase.bytes.DecodeUtf8(false), String(1, testCase.unit));
	}
}

TEST(Utf8, EncodingAboveTheLastCodePointFails)
{
	// The first value past the Unicode range and the largest a unit can hold.
	for (char32_t unit : { char32_t(0x110000), char32_t(0xFFFFFFFF) })
	{
		try
		{
			String text(U"ok");
			text.push_back(unit);
			text.EncodeUtf8();
			ADD_FAILURE() << "no error for " << uint32_t(unit);
		}
		catch (const std::runtime_error &error)
		{
			// Catching the base class shows that callers who handle only std::runtime_error still
			// get this error; the cast then checks the exact kind.
			EXPECT_NE(dynamic_cast<const ConversionError *>(&error), nullptr);
			EXPECT_STREQ(error.what(), "Could not convert to UTF-8");
		}
	}
}

TEST(Utf8, MalformedSequences)
{
	for (const auto &testCase : malformedCases)
	{
		SCOPED_TRACE(testCase.message);
		try
		{
			testCase.bytes.DecodeUtf8(false);
			ADD_FAILURE() << "no error";
		}
		catch (const ConversionError &error)
		{
			EXPECT_STREQ(error.what(), testCase.message);
		}
		// The same bytes that throw in strict mode must decode without an error when the argument
		// is true.
		EXPECT_EQ(testCase.bytes.DecodeUtf8(true), String(testCase.lenient));
	}
}

TEST(Utf8, EmptyAndRoundTrip)
{
	EXPECT_EQ(String().EncodeUtf8(), ByteString());
	EXPECT_EQ(ByteString().DecodeUtf8(false), String());
	String every;
	// A step of 63 shifts the low six bits each time, so the last byte of the sequences varies as
	// well. The steps end at 10FFEC, which is why the last code point is added separately.
	for (char32_t unit = 0; unit <= 0x10FFFF; unit += 0x3F)
	{
		every.push_back(unit);
	}
	every.push_back(0x10FFFF);
	EXPECT_EQ(every.EncodeUtf8().DecodeUtf8(false), every);
}
