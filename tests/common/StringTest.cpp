// Tests of String and ByteString: literals, widening, split records, splitting into pieces and replace-all.
#include "common/String.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// One split and its expected parts. For a forward split, from is where the search and the part
// before begin: "a:b:c" from 2 gives "b" and "c". For a split from the end it is the exclusive end
// of the part after. If the separator is missing, a forward split puts the remaining text in
// before, while a split from the end puts it in after.
struct SplitCase
{
	const char *text;
	char separator;
	size_t from;
	bool fromEnd;
	bool found;
	const char *before;
	const char *beforeWithSeparator;
	const char *after;
};

// Expected parts as the tables of the split record give them, checked for both string classes.
const SplitCase splitCases[] = {
	{ "key:value", ':', 0, false, true, "key", "key:", "value" },
	{ "key:12#name", ':', 0, false, true, "key", "key:", "12#name" },
	{ "12#name", '#', 0, false, true, "12", "12#", "name" },
	{ "a:b", ':', 0, false, true, "a", "a:", "b" },
	{ "a:b:c", ':', 2, false, true, "b", "b:", "c" },
	{ "abc", '.', 0, false, false, "abc", "abc", "" },
	{ "abc", '.', 1, false, false, "bc", "bc", "" },
	{ "abc", '.', 3, false, false, "", "", "" },
	{ "abc", '.', String::npos, true, false, "", "", "abc" },
	{ "abcdef", '.', 3, true, false, "", "", "abc" },
	{ ".hidden", '.', String::npos, true, true, "", ".", "hidden" },
	{ "a.b.c", '.', String::npos, true, true, "a.b", "a.b.", "c" },
	// From the end, the part after ends before posFrom, which is exclusive.
	{ "a.b.cd", '.', 5, true, true, "a.b", "a.b.", "c" },
	{ "a.b.c", '.', 3, true, true, "a.b", "a.b.", "" },
	{ "a.b.c", '.', 2, true, true, "a", "a.", "" },
	{ "a.b.", '.', String::npos, true, true, "a.b", "a.b.", "" },
};

// The split record refers to its parent instead of owning a copy, so text has to outlive split; as
// a reference parameter it does, even when the caller passes a temporary.
template<class StringType>
void CheckSplit(const SplitCase &testCase, const StringType &text, typename StringType::value_type separator,
	auto convert)
{
	auto split = testCase.fromEnd ? text.SplitFromEndBy(separator, testCase.from) : text.SplitBy(separator, testCase.from);
	EXPECT_EQ(bool(split), testCase.found);
	EXPECT_EQ(split.reverse, testCase.fromEnd);
	EXPECT_EQ(split.posFrom, testCase.from);
	EXPECT_EQ(split.Before(), convert(testCase.before));
	EXPECT_EQ(split.Before(true), convert(testCase.beforeWithSeparator));
	EXPECT_EQ(split.After(), convert(testCase.after));
	EXPECT_EQ(text, convert(testCase.text)) << "the parent is not changed";
}

ByteString Bytes(const char *text)
{
	return ByteString(text);
}

// Widening maps one byte to one unit, so an ASCII table row means the same for String as for
// ByteString.
String Widened(const char *text)
{
	return ByteString(text).WidenToString();
}
}

TEST(String, NarrowLiteralTakesEachByteAsOneUnit)
{
	// Constructing from a literal does not decode UTF-8, unlike appending the same literal to a
	// StringBuilder, which gives the single unit E9.
	String text("\xC3\xA9");
	ASSERT_EQ(text.size(), 2u);
	EXPECT_EQ(text[0], U'\u00C3');
	EXPECT_EQ(text[1], U'\u00A9');
	EXPECT_EQ(String("a\0b"), String(U"a\0b", 3)) << "the array length counts, not the first NUL";
	// Where char is signed this value is negative; it has to become the unit FF and not be
	// sign-extended to FFFFFFFF.
	EXPECT_EQ(String('\xFF'), String(U"\u00FF"));
}

TEST(String, ComparesWithNarrowLiteral)
{
	// The comparison takes each byte as one unit too. The byte E9 therefore equals U+00E9, while
	// its UTF-8 form is two units and makes the text longer.
	EXPECT_TRUE(String(U"caf\u00E9") == "caf\xE9");
	EXPECT_FALSE(String(U"caf\u00E9") == "caf\xC3\xA9");
	EXPECT_TRUE(String(U"ab") != "abc");
}

TEST(String, ConcatenatesWithNarrowTextWidened)
{
	EXPECT_EQ("Could not read: " + String(U"\u20AC"), String(U"Could not read: \u20AC"));
	EXPECT_EQ("\xE9" + String(U"x"), String(U"\u00E9x"));
	// Concatenation differs from construction here: String("a\0b") keeps three units, but a narrow
	// operand of + is cut at its NUL.
	EXPECT_EQ("ab\0cd" + String(U"!"), String(U"ab!")) << "a C text ends at its first NUL";
	EXPECT_EQ(String(U"x") + "\xE9", String(U"x\u00E9"));
}

TEST(ByteString, WidenToStringKeepsByteValues)
{
	// Covers both sides of the sign bit, since 80 and FF must not be sign-extended. The length is
	// explicit because the first byte is already a NUL.
	ByteString bytes("\x00\x7F\x80\xFF", 4);
	EXPECT_EQ(bytes.WidenToString(), String(U"\u0000\u007F\u0080\u00FF", 4));
}

TEST(Split, PartsForEveryCase)
{
	for (const auto &testCase : splitCases)
	{
		SCOPED_TRACE(testCase.text);
		CheckSplit(testCase, Bytes(testCase.text), testCase.separator, Bytes);
		CheckSplit(testCase, Widened(testCase.text), char32_t(testCase.separator), Widened);
	}
}

TEST(Split, PositionsOfFoundAndNotFound)
{
	ByteString text("key:value");
	auto found = text.SplitBy(':');
	EXPECT_EQ(&found.parent, &text);
	// posBefore is the index of the separator itself and posAfter the index just past it: in
	// "key:value" the colon is at 3 and the value starts at 4.
	EXPECT_EQ(found.posBefore, 3u);
	EXPECT_EQ(found.posAfter, 4u);
	auto missing = text.SplitFromEndBy('#');
	EXPECT_EQ(missing.posFrom, ByteString::npos);
	EXPECT_EQ(missing.posBefore, ByteString::npos);
	EXPECT_EQ(missing.posAfter, ByteString::npos);
}

TEST(Split, StartBeyondTheEndIsOutOfRange)
{
	ByteString text("abc");
	// A start equal to the size is still allowed and gives empty parts, as the table row with
	// "abc" and 3 shows; 4 is the first start that throws.
	EXPECT_THROW(text.SplitBy(':', 4).Before(), std::out_of_range);
	EXPECT_THROW(String(U"abc").SplitBy(U':', 4).Before(), std::out_of_range);
}

namespace
{
// Selects which splitting method Pieces calls: one unit, a whole text, or any unit out of a set.
enum class Separator
{
	Unit,
	Text,
	AnyOf,
};

struct PiecesCase
{
	const char *text;
	Separator kind;
	const char *separator;
	bool includeEmpty;
	std::vector<const char *> pieces;
};

// Matches do not overlap, and the search goes on after each one: "aaa" split by "aa" gives an
// empty piece and "a". A separator at the end leaves an empty last piece. An empty text is one
// empty piece, or no piece at all when empty ones are left out.
const PiecesCase piecesCases[] = {
	{ "a,,b", Separator::Unit, ",", true, { "a", "", "b" } },
	{ "a,,b", Separator::Unit, ",", false, { "a", "b" } },
	{ "a,", Separator::Unit, ",", true, { "a", "" } },
	{ ",a", Separator::Unit, ",", false, { "a" } },
	{ "", Separator::Unit, ",", true, { "" } },
	{ "", Separator::Unit, ",", false, {} },
	{ "abc", Separator::Unit, ",", true, { "abc" } },
	{ "a b,c", Separator::AnyOf, " ,;", true, { "a", "b", "c" } },
	{ "a ;b", Separator::AnyOf, " ,;", true, { "a", "", "b" } },
	{ "a ;b", Separator::AnyOf, " ,;", false, { "a", "b" } },
	{ "a::b::", Separator::Text, "::", true, { "a", "b", "" } },
	{ "a::b::", Separator::Text, "::", false, { "a", "b" } },
	{ "a:b", Separator::Text, "::", true, { "a:b" } },
	{ "aaa", Separator::Text, "aa", true, { "", "a" } },
	// An empty separator would never advance; the text stays one piece.
	{ "abc", Separator::Text, "", true, { "abc" } },
	{ "", Separator::Text, "", false, {} },
};

template<class StringType>
std::vector<StringType> Pieces(const PiecesCase &testCase, auto convert)
{
	StringType text = convert(testCase.text);
	StringType separator = convert(testCase.separator);
	switch (testCase.kind)
	{
	case Separator::Unit:
		// Only the first unit of the separator is used, so a row of this kind needs a separator
		// that is not empty.
		return text.SplitAll(separator[0], testCase.includeEmpty);
	case Separator::Text:
		return text.SplitAll(separator, testCase.includeEmpty);
	case Separator::AnyOf:
		return text.SplitAllByAny(separator, testCase.includeEmpty);
	}
	return {};
}

template<class StringType>
std::vector<StringType> Expected(const PiecesCase &testCase, auto convert)
{
	std::vector<StringType> pieces;
	for (auto piece : testCase.pieces)
	{
		pieces.push_back(convert(piece));
	}
	return pieces;
}
}

TEST(SplitAll, PiecesForEveryCase)
{
	for (const auto &testCase : piecesCases)
	{
		SCOPED_TRACE(testCase.text);
		EXPECT_EQ(Pieces<ByteString>(testCase, Bytes), Expected<ByteString>(testCase, Bytes));
		EXPECT_EQ(Pieces<String>(testCase, Widened), Expected<String>(testCase, Widened));
	}
}

namespace
{
struct ReplaceCase
{
	const char *text;
	const char *from;
	const char *to;
	const char *result;
};

// Inserted text is not searched again, or replacing "a" by "aa" would never end. An empty search
// text matches before each unit and at the end, so "ab" becomes XaXbX. Matches are taken from the
// left without overlap: "aaaa" holds "aa" twice.
const ReplaceCase replaceCases[] = {
	{ "aaa", "a", "aa", "aaaaaa" },
	{ "ab", "", "X", "XaXbX" },
	{ "", "", "X", "X" },
	{ "hello world", "o", "0", "hell0 w0rld" },
	{ "abc", "x", "y", "abc" },
	{ "abab", "ab", "", "" },
	{ "a.b.", ".", "..", "a..b.." },
	{ "aaaa", "aa", "b", "bb" },
};
}

TEST(ReplaceAll, ReplacesEveryOccurrenceOnce)
{
	for (const auto &testCase : replaceCases)
	{
		SCOPED_TRACE(testCase.text);
		ByteString bytes(testCase.text);
		// ReplaceAll edits the object in place and returns a reference to that same object, not to
		// a copy.
		EXPECT_EQ(&bytes.ReplaceAll(testCase.from, testCase.to), &bytes);
		EXPECT_EQ(bytes, testCase.result);
		String units = Widened(testCase.text);
		EXPECT_EQ(units.ReplaceAll(Widened(testCase.from), Widened(testCase.to)), Widened(testCase.result));
	}
}
