// The built-in font's table, glyph widths, text measuring and wrapping, and glyph drawing into a PixelBuffer.
#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "graphics/Pixel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks the font data, the glyph lookup, the text measuring functions of Canvas and the glyph
// drawing of PixelBuffer. The table tests walk the packed records and pin known widths. The
// measuring tests build on those widths, mostly with capitals of width 6, so a changed glyph width
// shifts their expected numbers too. The drawing tests compute each expected pixel from the
// coverage that LookupGlyph reports, a value from 0 to 3.
String Units(std::initializer_list<char32_t> units)
{
	return String(std::u32string(units));
}

TEST(FontTable, GlyphsFollowEachOtherAndFillTheData)
{
	int offset = 0;
	for (int index = 0; index < FONT_GLYPH_COUNT; ++index)
	{
		ASSERT_EQ(fontOffsets[index], offset) << index;
		// A record is one width byte and then twelve rows of two bits per pixel, which makes 3
		// bytes per column. A glyph of width 6 thus takes 1 + 18 = 19 bytes.
		offset += 1 + 3 * fontData[offset];
	}
	// Ending exactly at the size shows that no bytes are left over after the last glyph.
	EXPECT_EQ(offset, FONT_DATA_SIZE);
}

TEST(FontTable, TheCapitalAIsStoredAsGiven)
{
	const uint8_t expected[] = { 0x06, 0x00, 0x00, 0x00, 0x74, 0xD0, 0x1D, 0x47, 0x33, 0x30, 0xFF, 0x33, 0x30, 0x03,
		0x03, 0x00, 0x00, 0x00, 0x00 };
	Glyph glyph = LookupGlyph('A');
	// The width has to be right before the comparison below, which reads the 19 bytes of a 6 wide
	// record starting at the width byte in front of the coverage.
	ASSERT_EQ(glyph.width, 6);
	EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), glyph.coverage - 1));
	const int apexRow[] = { 0, 1, 3, 1, 0, 0 };
	for (int column = 0; column < 6; ++column)
	{
		EXPECT_EQ(glyph.Coverage(2 * 6 + column), apexRow[column]) << column;
	}
}

TEST(FontTable, PrintableWidthsMatchTheirClasses)
{
	const std::pair<int, std::string> classes[] = {
		{ 2, "|" },
		{ 3, "!'.:`" },
		{ 4, "(),;I[]^fijlrt{}" },
		{ 5, " \"-1\\abcdeghknopqsuvxyz" },
		{ 6, "#$&*+/023456789<=>?ABCDEFGHJLPRSTVY_mw~" },
		{ 7, "%KNOQUXZ" },
		{ 8, "@MW" },
	};
	int counted = 0;
	for (const auto &[width, characters] : classes)
	{
		for (char character : characters)
		{
			EXPECT_EQ(Canvas::CharWidth(uint32_t(character)), width) << character;
			++counted;
		}
	}
	// A printable character missing from the lists would leave the count below 95.
	EXPECT_EQ(counted, 0x7F - 0x20);
}

TEST(FontTable, SpecialGlyphs)
{
	for (uint32_t control = 0; control < 0x20; ++control)
	{
		Glyph glyph = LookupGlyph(control);
		ASSERT_EQ(glyph.width, 5) << control;
		for (int i = 0; i < 5 * FONT_ROWS; ++i)
		{
			ASSERT_EQ(glyph.Coverage(i), 0) << control;
		}
	}
	Glyph rule = LookupGlyph(0x7F);
	ASSERT_EQ(rule.width, 4);
	for (int row = 0; row < FONT_ROWS; ++row)
	{
		for (int column = 0; column < 4; ++column)
		{
			EXPECT_EQ(rule.Coverage(row * 4 + column), row == 2 ? 3 : 0) << row << "," << column;
		}
	}
	EXPECT_EQ(Canvas::CharWidth(0xFFFD), 10);
	for (uint32_t code = 0xE000; code <= 0xE07F; ++code)
	{
		EXPECT_GE(Canvas::CharWidth(code), 3) << std::hex << code;
		EXPECT_LE(Canvas::CharWidth(code), 12) << std::hex << code;
	}
}

TEST(FontLookup, CodePointsOutsideTheFontUseTheReplacementGlyph)
{
	Glyph replacement = LookupGlyph(0xFFFD);
	// Several of these codes sit directly beside the ranges the font holds: 0x80 after the first
	// 128 codes, 0xDFFF and 0xE080 around the block from 0xE000 to 0xE07F.
	for (uint32_t code : { 0x263Au, 0x80u, 0xDFFFu, 0xE080u, 0xFFFCu, 0xFFFEu, 0x10FFFFu, 0xFFFFFFFFu })
	{
		// Comparing the coverage pointers shows that the very same glyph data is used, not just a
		// glyph that looks alike.
		EXPECT_EQ(LookupGlyph(code).coverage, replacement.coverage) << std::hex << code;
		EXPECT_EQ(Canvas::CharWidth(code), 10) << std::hex << code;
	}
	EXPECT_NE(LookupGlyph(0xE07F).coverage, replacement.coverage);
}

TEST(TextMeasuring, WidthsSkipEscapes)
{
	struct Case
	{
		String text;
		int width;
	};
	// The width is the sum of the glyph widths minus one, so "AB" gives 6 + 6 - 1 = 11 and empty
	// text gives -1. A zero unit or a cut-off escape ends the text. Escapes are recognised by the
	// low byte here, so 0xE008 and 0x108 swallow the next unit just as 8 does. Units 1 and 14
	// count as blank glyphs of width 5.
	const Case cases[] = {
		{ String(), -1 },
		{ "A", 5 },
		{ "AB", 11 },
		{ "\n", 4 },
		{ Units({ 'A', 15, 255, 1, 1, 'B' }), 11 },
		{ Units({ 'A', 15, 255, 1 }), 5 },
		{ Units({ 'A', 15, 255, 0, 1, 'B' }), 5 },
		{ Units({ 0xE008, 'A', 'B' }), 5 },
		{ Units({ 0x108, 'A', 'B' }), 5 },
		{ Units({ 8, 'r', 'A' }), 5 },
		{ Units({ 'A', 8 }), 5 },
		{ Units({ 'A', 0, 'B' }), 5 },
		{ Units({ 1, 14, 'A' }), 5 + 5 + 5 },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(Canvas::TextWidth(c.text), c.width) << c.text.size();
	}
}

TEST(TextMeasuring, PrefixWidthCountsGlyphsNotEscapes)
{
	EXPECT_EQ(Canvas::TextPrefixWidth("ABC", 2), 11);
	EXPECT_EQ(Canvas::TextPrefixWidth("ABC", 0), -1);
	EXPECT_EQ(Canvas::TextPrefixWidth(String(), 3), -1);
	EXPECT_EQ(Canvas::TextPrefixWidth(Units({ 'A', 15, 9, 9, 9, 'B', 'C' }), 2), 11);
	// A count beyond the end measures the whole text.
	EXPECT_EQ(Canvas::TextPrefixWidth("AB", 5), 11);
}

TEST(TextMeasuring, CharIndexAtPositionCountsGlyphsLeftOfTheMiddle)
{
	// The middles of the two glyphs are at 3 and 6 + 3 = 9, and a position has to be past a middle
	// for that glyph to count.
	EXPECT_EQ(Canvas::CharIndexAtPosition("AB", 3), 0);
	EXPECT_EQ(Canvas::CharIndexAtPosition("AB", 4), 1);
	EXPECT_EQ(Canvas::CharIndexAtPosition("AB", 9), 1);
	EXPECT_EQ(Canvas::CharIndexAtPosition("AB", 10), 2);
	EXPECT_EQ(Canvas::CharIndexAtPosition("AB", 100), 2);
	// The result counts glyphs, so the four units of the colour escape don't raise it.
	EXPECT_EQ(Canvas::CharIndexAtPosition(Units({ 15, 9, 9, 9, 'A', 'B' }), 4), 1);
}

TEST(TextMeasuring, TextSizeOfLines)
{
	struct Case
	{
		String text;
		int width, height;
	};
	// Unlike TextWidth, the width here is that of the widest line without the minus one, and
	// 0xE008 counts as a glyph. The height is 10 plus 12 for each line break, even when nothing
	// follows the break.
	const Case cases[] = {
		{ String(), 0, 10 },
		{ "A", 6, 10 },
		{ Units({ 'A', '\n', 'B', 'B' }), 12, 22 },
		{ Units({ 'A', '\n' }), 6, 22 },
		{ Units({ '\n', '\n' }), 0, 34 },
		{ Units({ 'A', 15, 9, 9, 9, 'B', 8, 'w', 'C' }), 18, 10 },
		{ Units({ 'A', 15, 9 }), 6, 10 },
		{ Units({ 0xE008, 'A' }), Canvas::CharWidth(0xE008) + 6, 10 },
	};
	for (const Case &c : cases)
	{
		// Starting from -5 exposes an output that TextSize leaves unset.
		int width = -5, height = -5;
		Canvas::TextSize(c.text, width, height);
		EXPECT_EQ(width, c.width) << c.text.size();
		EXPECT_EQ(height, c.height) << c.text.size();
	}
}

TEST(TextWrapping, LinesBreakBetweenWordsWithinTheBox)
{
	// Wrapped text counts a full 12 per line, and empty text still takes one line.
	EXPECT_EQ(Canvas::TextWrapHeight(String(), 100), 12);
	EXPECT_EQ(Canvas::TextWrapHeight("AB", 100), 12);
	EXPECT_EQ(Canvas::TextWrapHeight(Units({ 'A', '\n', 'B' }), 100), 24);
	// "AB CD": "AB " is 17 wide, "CD" 12 more would reach 29 and moves to the next line of a 25-wide box.
	EXPECT_EQ(Canvas::TextWrapHeight("AB CD", 25), 24);
	EXPECT_EQ(Canvas::TextWrapHeight("AB CD", 40), 12);
	// A word wider than the box is broken where it reaches the width.
	EXPECT_EQ(Canvas::TextWrapHeight("AAAAAA", 13), 36);

	int x = 0, y = 0;
	Canvas::TextWrapPosition(String(), 0, 50, x, y);
	EXPECT_EQ(x, -1);
	EXPECT_EQ(y, 0);
	// The prefix "AB" ends at 12 - 1 = 11 on the first line. With four glyphs the 'C' has already
	// wrapped, so x restarts and gives 6 - 1 = 5 at y 12.
	Canvas::TextWrapPosition("AB CD", 2, 25, x, y);
	EXPECT_EQ(x, 11);
	EXPECT_EQ(y, 0);
	Canvas::TextWrapPosition("AB CD", 4, 25, x, y);
	EXPECT_EQ(x, 5);
	EXPECT_EQ(y, 12);
	// The line break counts as one of the two characters, and the new line is still empty, hence
	// -1.
	Canvas::TextWrapPosition(Units({ 'A', '\n' }), 2, 50, x, y);
	EXPECT_EQ(x, -1);
	EXPECT_EQ(y, 12);
}

TEST(GlyphDrawing, SetCharacterDrawsTheCellOnABlackBox)
{
	PixelBuffer buffer(32, 32);
	std::fill_n(buffer.Pixels(), 32 * 32, 0x123456);
	EXPECT_EQ(buffer.SetCharacter(14, 14, 'x', 255, 255, 255, 255), 19);
	bool anyLit = false;
	for (int y = 0; y < 32; ++y)
	{
		for (int x = 0; x < 32; ++x)
		{
			uint32_t pixel = buffer.Pixels()[y * 32 + x];
			bool inCell = x >= 14 && x <= 18 && y >= 12 && y <= 23;
			if (!inCell)
			{
				ASSERT_EQ(pixel, 0x123456u) << x << "," << y;
				continue;
			}
			int coverage = LookupGlyph('x').Coverage((y - 12) * 5 + (x - 14));
			// Full coverage gives (255 * 255) >> 8 = 254 and coverage 1 gives (255 * 85) >> 8 =
			// 84, so white text never reaches 255 here.
			int level = (255 * ((255 * coverage) / 3)) >> 8;
			ASSERT_EQ(pixel, PixelRgb(level, level, level)) << x << "," << y;
			anyLit = anyLit || coverage == 3;
		}
	}
	// Without a fully covered pixel, a blank glyph would pass the loop above.
	EXPECT_TRUE(anyLit);
}

TEST(GlyphDrawing, BlendAndAddUseCoverageAsAlphaAndClip)
{
	PixelBuffer blended(8, 14);
	std::fill_n(blended.Pixels(), 8 * 14, 0xFFFFFF);
	EXPECT_EQ(blended.BlendCharacter(0, 2, 'A', 0, 0, 0, 255), 6);
	// Row 2 of the cell is the apex row 0, 1, 3, 1, 0, 0: full coverage writes black exactly, empty coverage
	// still darkens by the blend's shift.
	const uint32_t apexRow[] = { 0xFEFEFE, 0xA9A9A9, 0x000000, 0xA9A9A9, 0xFEFEFE, 0xFEFEFE, 0xFFFFFF, 0xFFFFFF };
	// Coverage 1 has alpha 85, and (255 * 170) >> 8 = 169 is 0xA9. Columns 6 and 7 lie beyond the
	// glyph and stay white.
	for (int x = 0; x < 8; ++x)
	{
		EXPECT_EQ(blended.Pixels()[2 * 8 + x], apexRow[x]) << x;
	}

	PixelBuffer added(8, 14);
	EXPECT_EQ(added.AddCharacter(0, 2, 'A', 255, 0, 0, 255), 6);
	EXPECT_EQ(added.Pixels()[2 * 8 + 2], 0xFE0000u);
	EXPECT_EQ(added.Pixels()[2 * 8 + 1], PixelRgb((255 * 85) >> 8, 0, 0));

	PixelBuffer small(3, 3);
	// Clipping doesn't change the returned position: it is x plus the full width of 8, so -4 gives
	// 4 and 2 gives 10.
	EXPECT_EQ(small.BlendCharacter(-4, -6, 'W', 255, 255, 255, 255), 4);
	EXPECT_EQ(small.AddCharacter(2, 1, 'W', 255, 255, 255, 255), 10);
}
}
