// Glyph lookup in the built-in font's range table and the glyph drawing of PixelBuffer.
#include "graphics/Font.h"

#include "graphics/Pixel.h"
#include "graphics/PixelBuffer.h"

namespace
{
// Maps code points to glyphs and draws them into a PixelBuffer. The range table yields a glyph
// index, the index an offset, and the offset a width byte followed by coverage. The three
// character methods share one clipped walk and differ only in how they combine the old pixel with
// the intensity.
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool FindGlyphIndex(uint32_t codePoint, int &index)
{
	int passed = 0;
	for (int range = 0; fontRanges[range][1]; ++range)
	{
		uint32_t first = fontRanges[range][0];
		uint32_t last = fontRanges[range][1];
		// Relies on ascending ranges: once a range starts above the code point, no later one can
		// hold it.
		if (first > codePoint)
		{
			return false;
		}
		if (codePoint <= last)
		{
			index = passed + int(codePoint - first);
			return true;
		}
		// Indices run on across ranges: with (10, 12) and (20, 25), code point 21 gets 3 + 1 = 4.
		passed += int(last - first + 1);
	}
	return false;
}

Glyph GlyphAtOffset(int offset)
{
	return { fontData[offset], fontData + offset + 1 };
}

template<class Apply>
int DrawGlyphInto(PixelBuffer &buffer, int x, int y, uint32_t c, int a, Apply &&apply)
{
	uint32_t *pixels = buffer.Pixels();
	int width = buffer.Width();
	int height = buffer.Height();
	return WalkGlyph(x, y, c, a, [&](int column, int row, int intensity) {
		// WalkGlyph does not clip. Without the column test, a glyph crossing the right edge would
		// continue on the next row.
		if (pixels && column >= 0 && column < width && row >= 0 && row < height)
		{
			uint32_t &pixel = pixels[row * width + column];
			pixel = apply(pixel, intensity);
		}
	});
}
}

Glyph LookupGlyph(uint32_t codePoint)
{
	int index = 0;
	if (FindGlyphIndex(codePoint, index) || FindGlyphIndex(REPLACEMENT_CHARACTER, index))
	{
		return GlyphAtOffset(fontOffsets[index]);
	}
	return GlyphAtOffset(0);
}

int PixelBuffer::SetCharacter(int x, int y, uint32_t c, int r, int g, int b, int a)
{
	// Ignores the old pixel, so cells with coverage 0 turn black.
	return DrawGlyphInto(*this, x, y, c, a, [r, g, b](uint32_t, int intensity) {
		return PixelRgb((r * intensity) >> 8, (g * intensity) >> 8, (b * intensity) >> 8);
	});
}

int PixelBuffer::BlendCharacter(int x, int y, uint32_t c, int r, int g, int b, int a)
{
	return DrawGlyphInto(*this, x, y, c, a, [r, g, b](uint32_t old, int intensity) {
		return BlendedPixel(old, r, g, b, intensity);
	});
}

int PixelBuffer::AddCharacter(int x, int y, uint32_t c, int r, int g, int b, int a)
{
	return DrawGlyphInto(*this, x, y, c, a, [r, g, b](uint32_t old, int intensity) {
		return AddedPixel(old, r, g, b, intensity);
	});
}
