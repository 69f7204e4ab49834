// The built-in font: its glyph table (ranges, offsets, 2-bit coverage data), glyph lookup and the glyph walk.
#pragma once

#include <cstdint>

constexpr int FONT_GLYPH_COUNT = 257;
constexpr int FONT_DATA_SIZE = 5501;
// Every glyph is this many rows high; drawing at y puts its top row at y + FONT_TOP_OFFSET.
constexpr int FONT_ROWS = 12;
constexpr int FONT_TOP_OFFSET = -2;
constexpr int FONT_LINE_HEIGHT = 12;

// Pairs (first, last) of code points, ended by the first pair whose last is 0.
extern const uint32_t fontRanges[][2];
// Offset of each glyph's first byte in fontData, in glyph-index order.
extern const uint16_t fontOffsets[FONT_GLYPH_COUNT];
// Per glyph: its width w, then 12 rows of w pixels, 2 bits each, four to a byte from the low bits up.
extern const uint8_t fontData[FONT_DATA_SIZE];

struct Glyph
{
	int width;
	// The glyph's coverage bytes, 3 · width of them.
	const uint8_t *coverage;

	// 0 (empty) to 3 (full) for pixel index (row · width + column).
	int Coverage(int index) const
	{
		return (coverage[index >> 2] >> ((index & 3) * 2)) & 3;
	}
};

// The glyph of a code point, falling back to U+FFFD for one outside the font.
Glyph LookupGlyph(uint32_t codePoint);

// Calls plot(column, row, intensity) for every pixel of the glyph's cell, the rows from y − 2 down, with the
// intensity (alpha · coverage) / 3; returns x plus the glyph's width. Clipping is the plot's business.
template<class Plot>
int WalkGlyph(int x, int y, uint32_t codePoint, int alpha, Plot &&plot)
{
	Glyph glyph = LookupGlyph(codePoint);
	int index = 0;
	for (int row = 0; row < FONT_ROWS; ++row)
	{
		for (int column = 0; column < glyph.width; ++column)
		{
			plot(x + column, y + FONT_TOP_OFFSET + row, (alpha * glyph.Coverage(index)) / 3);
			++index;
		}
	}
	return x + glyph.width;
}
