// Line wrapping and the three index mappings. Glyph widths of the built-in font used here: a b c d e k n o x,
// space and '-' are 5 pixels, l is 4, w is 6.
#include "gui/toolkit/LineWrapper.h"

#include <gtest/gtest.h>

namespace
{
// Checks wrapping and index mapping on LineWrapper alone, without an engine or canvas. Two tables
// of named cases feed parameterised tests, one comparing the wrapped text and line count, the
// other the raw index found for a point; single tests cover the regions and the remaining
// mappings. Update must run first, since every query reads the layout it built. The expected
// numbers follow from the glyph widths, so a change to the font's metrics changes them too.
struct WrapCase
{
	const char *name;
	String text;
	bool wrap;
	int width;
	String expectedWrapped;
	int expectedLines;
};

// At width 22, "ab c" takes 20 and the d would reach 25, so "cd" moves down. At width 12 the space
// itself overflows and is replaced by the break. "well-" takes 24 of 26, and "known" takes exactly
// 26, which still fits.
const WrapCase WRAP_CASES[] = {
	{ "empty text is one empty line", "", true, 50, "", 1 },
	{ "a word that does not fit moves whole behind the space", "ab cd", true, 22, "ab \ncd", 2 },
	{ "a space at the overflow point becomes the break", "ab cd", true, 12, "ab\ncd", 2 },
	{ "a word wider than the line is cut where it overflows", "abcdef", true, 12, "ab\ncd\nef", 3 },
	{ "a glyph wider than the line follows an empty line", "a", true, 3, "\n\na", 3 },
	{ "a cut-off colour code is left out", String(U"ab\x0F\x01\x02"), true, 50, "ab", 1 },
	{ "a word may break after a hyphen", "well-known", true, 26, "well-\nknown", 2 },
	{ "without wrapping only newlines break", "a\nb\nc", false, 2, "a\nb\nc", 3 },
	{ "a colour code moves with its word", String(U"ab c\x08wd"), true, 22, String(U"ab \nc\x08wd"), 2 },
};

class LineWrapperWrapTest : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(LineWrapperWrapTest, WrapsAsTheRulesSay)
{
	const WrapCase &c = GetParam();
	LineWrapper wrapper;
	EXPECT_EQ(wrapper.Update(c.text, c.wrap, c.width), c.expectedLines);
	EXPECT_EQ(wrapper.WrappedText(), c.expectedWrapped);
	EXPECT_EQ(wrapper.WrappedLines(), c.expectedLines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineWrapperWrapTest, ::testing::ValuesIn(WRAP_CASES),
	[](const auto &info) {
		// GoogleTest rejects spaces and punctuation in parameter names, so they become
		// underscores. Two case names must not become equal this way, because the names have to be
		// unique.
		std::string name = info.param.name;
		for (char &c : name)
		{
			c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
		}
		return name;
	});

TEST(LineWrapperTest, MovedWordKeepsItsRawPositionsAndLine)
{
	LineWrapper wrapper;
	wrapper.Update("ab cd", true, 22);
	const auto &regions = wrapper.Regions();
	// The wrapped text "ab \ncd" has one region per character, including the inserted break at
	// position 3. The c is therefore region 4 but still raw position 3.
	ASSERT_EQ(regions.size(), 6u);
	EXPECT_EQ(regions[4].index.rawIndex, 3);
	EXPECT_EQ(regions[5].index.rawIndex, 4);
	EXPECT_EQ(regions[4].line, 2);
	EXPECT_EQ(regions[4].y, 12);
	EXPECT_EQ(regions[4].x, 0);
	// The inserted break carries raw and visible position 0 and no width.
	EXPECT_EQ(regions[3].index.rawIndex, 0);
	EXPECT_EQ(regions[3].width, 0);
}

TEST(LineWrapperTest, NewlineRegionsReachTheWrapWidth)
{
	LineWrapper wrapper;
	wrapper.Update("a\nb\nc", false, 100);
	// The a ends at x 5, so the newline's region covers the remaining 95 of 100 pixels. The width
	// matters here even though wrapping is off.
	EXPECT_EQ(wrapper.Regions()[1].width, 95);
	EXPECT_EQ(wrapper.Regions()[3].width, 95);
}

struct PointCase
{
	const char *name;
	String text;
	int width;
	int x;
	int y;
	int expectedRaw;
};

// A point maps to the nearer edge of the region it hits. The first glyph spans 0 to 5, so x 1
// gives 0 and x 3 gives 1. In "ab\ncd" the newline spans 10 to 50 with its middle at 30, so x 20
// stays before it and x 40 goes behind it.
const PointCase POINT_CASES[] = {
	{ "above the text is the start", "ab", 50, 30, -1, 0 },
	{ "empty text gives its end, the start", "", 50, 3, 3, 0 },
	{ "a single character gives the end everywhere", "a", 50, 0, 0, 1 },
	{ "left half of the first glyph", "ab", 50, 1, 0, 0 },
	{ "right half of the first glyph", "ab", 50, 3, 0, 1 },
	{ "right of the last glyph is the end", "ab", 50, 8, 0, 2 },
	{ "right of a soft-wrapped line is the next line's start", "ab cd", 22, 19, 5, 3 },
	{ "below the last line is the end", "ab cd", 22, 0, 40, 5 },
	{ "left half of a newline stays before it", "ab\ncd", 50, 20, 5, 2 },
	{ "right half of a newline is the next line's start", "ab\ncd", 50, 40, 5, 3 },
};

class LineWrapperPointTest : public ::testing::TestWithParam<PointCase>
{
};

TEST_P(LineWrapperPointTest, FindsTheNearestBoundary)
{
	const PointCase &c = GetParam();
	LineWrapper wrapper;
	wrapper.Update(c.text, true, c.width);
	EXPECT_EQ(wrapper.PointToIndex(c.x, c.y).rawIndex, c.expectedRaw);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineWrapperPointTest, ::testing::ValuesIn(POINT_CASES),
	[](const auto &info) {
		std::string name = info.param.name;
		for (char &c : name)
		{
			// The cast matters because isalnum is undefined for negative values, which a plain
			// char can hold.
			c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
		}
		return name;
	});

TEST(LineWrapperTest, IndexToPointOfTheEndLiesRightOfTheLastRegion)
{
	LineWrapper wrapper;
	wrapper.Update("ab\n", false, 50);
	// Values no layout yields, so the checks below show that both outputs were written.
	int x = -7;
	int y = -7;
	EXPECT_EQ(wrapper.IndexToPoint(wrapper.EndIndex(), x, y), 1);
	EXPECT_EQ(x, 50);
	EXPECT_EQ(y, 0);
	EXPECT_EQ(wrapper.IndexToPoint(LineWrapper::Index{ 0, 4, 0 }, x, y), -1);
	EXPECT_EQ(wrapper.IndexToPoint(LineWrapper::Index{ 0, -1, 0 }, x, y), -1);
	// The end is at 3, so 4 and -1 are both out of range; such calls return -1 and leave the
	// outputs as they were.
	EXPECT_EQ(x, 50);
}

TEST(LineWrapperTest, ClearIndexSkipsColourCodes)
{
	LineWrapper wrapper;
	wrapper.Update(String(U"a\x08wbc"), false, 0);
	LineWrapper::Index second = wrapper.ClearToIndex(1);
	// The colour code takes raw positions 1 and 2, so the second visible character, b, is at raw
	// position 3.
	EXPECT_EQ(second.rawIndex, 3);
	EXPECT_EQ(second.wrappedIndex, 3);
	EXPECT_EQ(second.clearIndex, 1);
	// Visible positions out of range are clamped: -4 to the start, and 9 to the end, which is 5
	// with the code's two characters counted.
	EXPECT_EQ(wrapper.ClearToIndex(-4).wrappedIndex, 0);
	EXPECT_EQ(wrapper.ClearToIndex(9).wrappedIndex, 5);
	EXPECT_EQ(wrapper.EndIndex().clearIndex, 3);
}
}
