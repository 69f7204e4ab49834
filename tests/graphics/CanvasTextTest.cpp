// Text drawing on the Canvas: glyph cells, the colour escapes, line breaks, clipping and the outlined variant.
#include "CanvasTestSupport.h"
#include "graphics/Font.h"

#include <gtest/gtest.h>

namespace
{
// Draws text onto a Canvas filled with one colour and compares the resulting pixels with expected
// cells and colours. Units builds strings from single code units, so that escape codes and their
// operands can be given as numbers. To learn a glyph's colour, ColourOfGlyphAt asks FullPixel for
// a spot the glyph covers fully and reads that pixel back. The tests depend on the cell geometry:
// twelve rows that start two above the y passed in.
String Units(std::initializer_list<char32_t> units)
{
	return String(std::u32string(units));
}

// Offset within the cell of the first fully covered pixel of a glyph.
std::pair<int, int> FullPixel(uint32_t c)
{
	Glyph glyph = LookupGlyph(c);
	for (int i = 0; i < glyph.width * FONT_ROWS; ++i)
	{
		if (glyph.Coverage(i) == 3)
		{
			return { i % glyph.width, i / glyph.width };
		}
	}
	// A fatal ASSERT can't be used in a function that returns a value, so the failure is recorded
	// and an offset is still returned.
	ADD_FAILURE() << "glyph without a full pixel";
	return { 0, 0 };
}

// The colour in which the glyph drawn at cell x was painted (alpha 255 copies it exactly).
uint32_t ColourOfGlyphAt(const Canvas &canvas, int x, int y, uint32_t c)
{
	auto [column, row] = FullPixel(c);
	// The cell's top row lies two above the text's y, so text drawn at y 100 has its row 0 at 98.
	return PixelAt(canvas, x + column, y - 2 + row);
}

TEST(DrawText, EmptyTextDrawsNothingAndOtherTextReturnsItsX)
{
	Canvas canvas;
	FillScreen(canvas, 0xFFFFFF);
	EXPECT_EQ(canvas.DrawText(10, 20, String(), 0, 0, 0, 255), 0);
	EXPECT_TRUE(ChangedPixels(canvas, 0xFFFFFF).empty());
	EXPECT_EQ(canvas.DrawText(10, 20, "A", 0, 0, 0, 255), 10);
	// The result is the start x, not the position after the last glyph as DrawChar returns it.
	EXPECT_EQ(canvas.DrawText(33, 50, "Quite a long text", 0, 0, 0, 255), 33);
}

TEST(DrawText, GlyphCellsFollowEachOther)
{
	Canvas canvas;
	FillScreen(canvas, 0xFFFFFF);
	canvas.DrawText(10, 20, "AA", 0, 0, 0, 255);
	// Even empty coverage darkens white to 254, so every pixel of both cells changes.
	PixelSet cells;
	// Two cells of width 6 from x 10 end at 21, and twelve rows from 20 - 2 end at 29.
	for (int y = 18; y <= 29; ++y)
	{
		for (int x = 10; x <= 21; ++x)
		{
			cells.insert({ x, y });
		}
	}
	EXPECT_EQ(ChangedPixels(canvas, 0xFFFFFF), cells);
	EXPECT_EQ(canvas.DrawChar(10, 20, 'A', 0, 0, 0, 255), 16);
	EXPECT_EQ(canvas.AddChar(10, 20, 'A', 0, 0, 0, 255), 16);
	EXPECT_EQ(PixelAt(canvas, 12, 20), 0x000000u);
	EXPECT_EQ(PixelAt(canvas, 16 + 2, 20), 0x000000u);
}

TEST(DrawText, ColourEscapes)
{
	struct Case
	{
		const char *name;
		String text;
		// The colour of each drawn glyph, in order.
		std::vector<uint32_t> colours;
	};
	// Each channel is 255 minus the given one: 10, 100, 200 become 245, 155, 55.
	const uint32_t given = PixelRgb(10, 100, 200);
	const uint32_t inverse = PixelRgb(245, 155, 55);
	// Unit 15 takes three colour components, 14 goes back to the colour before the latest 15, 1
	// toggles inversion and 8 takes a letter. While inverted, a colour chosen by letter is
	// inverted too; an unknown letter inverts the current colour again, which is why that case
	// ends at the given one.
	const Case cases[] = {
		{ "direct colour", Units({ 15, 1, 255, 1, 'x' }), { PixelRgb(1, 255, 1) } },
		{ "direct colour uses the low bytes", Units({ 15, 0x101, 0x1FF, 0x180, 'x' }), { PixelRgb(1, 255, 128) } },
		{ "zero component ends the text", Units({ 'x', 15, 0, 5, 5, 'x' }), { given } },
		{ "restore", Units({ 'a', 15, 255, 1, 1, 'b', 14, 'c' }), { given, PixelRgb(255, 1, 1), given } },
		{ "restore after two", Units({ 15, 255, 1, 1, 15, 1, 1, 255, 14, 'x' }), { PixelRgb(255, 1, 1) } },
		{ "invert", Units({ 1, 'x' }), { inverse } },
		{ "invert twice", Units({ 1, 1, 'x' }), { given } },
		{ "named colour", Units({ 8, 't', 'x', 8, 'o', 'x' }), { PixelRgb(32, 170, 255), PixelRgb(255, 216, 32) } },
		{ "named colour while inverted", Units({ 1, 8, 'r', 'x' }), { PixelRgb(0, 255, 255) } },
		{ "unknown letter while inverted", Units({ 1, 8, 'z', 'x' }), { given } },
		{ "unknown letter", Units({ 8, 'z', 'x' }), { given } },
		{ "lone code escape", Units({ 'x', 8 }), { given } },
		{ "short colour escape", Units({ 'x', 15, 9, 9 }), { given } },
		{ "measured escape drawn as a glyph", Units({ 0x108, 'x' }), { given, given } },
	};
	for (const Case &c : cases)
	{
		Canvas canvas;
		canvas.Clear();
		canvas.DrawText(100, 100, c.text, 10, 100, 200, 255);
		int x = 100;
		size_t drawn = 0;
		for (char32_t unit : c.text)
		{
			bool glyph = unit == 'a' || unit == 'b' || unit == 'c' || unit == 'x' || unit == 0x108;
			// Letters that serve as operands are kept out of the glyph list. Once the expected
			// colours are used up, x stays at the right edge of the last expected cell, which the
			// check after the loop needs.
			if (!glyph || drawn == c.colours.size())
			{
				continue;
			}
			EXPECT_EQ(ColourOfGlyphAt(canvas, x, 100, uint32_t(unit)), c.colours[drawn]) << c.name << " " << drawn;
			x += Canvas::CharWidth(uint32_t(unit));
			++drawn;
		}
		EXPECT_EQ(drawn, c.colours.size()) << c.name;
		// Nothing beyond the expected glyphs was drawn.
		for (auto [px, py] : ChangedPixels(canvas, 0))
		{
			EXPECT_LT(px, x) << c.name;
		}
	}
}

TEST(DrawText, LineBreaksReturnToTheStart)
{
	Canvas canvas;
	canvas.Clear();
	canvas.DrawText(40, 30, Units({ 'A', '\n', 'A', '\n', '\n', 'A' }), 255, 255, 255, 255);
	// Lines are 12 apart and x 42 is the column of the apex in an 'A' drawn at 40. The line at 24
	// is the blank one.
	for (int line : { 0, 12, 36 })
	{
		EXPECT_EQ(PixelAt(canvas, 42, 30 + line), 0xFFFFFFu) << line;
	}
	EXPECT_EQ(PixelAt(canvas, 42, 30 + 24), 0u);
	// Without the return to x 40, the second 'A' would start at 46 and have its apex here.
	EXPECT_EQ(PixelAt(canvas, 48, 30 + 12), 0u);
}

TEST(DrawText, GlyphsAreClippedAtTheScreenEdge)
{
	Canvas canvas;
	FillScreen(canvas, 0xFFFFFF);
	canvas.DrawChar(626, 100, 'A', 0, 0, 0, 255);
	PixelSet changed = ChangedPixels(canvas, 0xFFFFFF);
	// Three of the six columns still fit on the screen, each with twelve rows.
	EXPECT_EQ(changed.size(), 3u * 12u);
	for (auto [x, y] : changed)
	{
		EXPECT_GE(x, 626);
		EXPECT_GE(y, 98);
		EXPECT_LE(y, 109);
	}
	FillScreen(canvas, 0xFFFFFF);
	canvas.DrawText(-3, -1, "W", 0, 0, 0, 255);
	// The 8 wide cell loses three columns on the left. Its top is at -1 - 2 = -3, so three of the
	// twelve rows are lost as well.
	EXPECT_EQ(ChangedPixels(canvas, 0xFFFFFF).size(), 5u * 9u);
}

TEST(DrawText, OutlinedTextHasFourDarkCopiesUnderIt)
{
	Canvas outlined, manual;
	FillScreen(outlined, 0xFFFFFF);
	FillScreen(manual, 0xFFFFFF);
	String text = Units({ 'A', 1, 'x' });
	EXPECT_EQ(outlined.DrawTextOutlined(50, 60, text, 200, 10, 10, 255), 50);
	// Keep the order of the copies: where they overlap they are blended one after another, and
	// rounding in each blend can make the result depend on it.
	for (auto [dx, dy] : { std::pair{ -1, -1 }, std::pair{ 1, 1 }, std::pair{ -1, 1 }, std::pair{ 1, -1 } })
	{
		manual.DrawText(50 + dx, 60 + dy, text, 0, 0, 0, 120);
	}
	manual.DrawText(50, 60, text, 200, 10, 10, 255);
	EXPECT_TRUE(ChangedPixels(outlined, 0xFFFFFF) == ChangedPixels(manual, 0xFFFFFF));
	for (int y = 0; y < 100; ++y)
	{
		for (int x = 40; x < 80; ++x)
		{
			ASSERT_EQ(PixelAt(outlined, x, y), PixelAt(manual, x, y)) << x << "," << y;
		}
	}
	// Below the apex of the 'A' only the outline copy shifted down by one reaches: dark grey-ish, not white.
	EXPECT_LT(PixelRed(PixelAt(outlined, 52, 59)), 200);
	// The inverted 'x' has a white outline: the black copies become white.
	Canvas inverted;
	inverted.Clear();
	inverted.DrawTextOutlined(50, 60, Units({ 1, 'x' }), 0, 0, 0, 255);
	auto [column, row] = FullPixel('x');
	EXPECT_EQ(PixelAt(inverted, 50 + column, 58 + row), 0xFFFFFFu);
	EXPECT_GT(PixelRed(PixelAt(inverted, 50 + column - 1, 58 + row - 1)), 0);
}
}
