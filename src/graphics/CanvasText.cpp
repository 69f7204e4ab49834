// Text in the built-in font: measuring (with colour escapes skipped), wrapping, glyph and text drawing.
#include "graphics/Canvas.h"

#include "graphics/Font.h"
#include "graphics/Pixel.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr char32_t LINE_BREAK = U'\n';
constexpr char32_t COLOUR_ESCAPE = 15;
constexpr char32_t COLOUR_CODE_ESCAPE = 8;
constexpr char32_t RESTORE_ESCAPE = 14;
constexpr char32_t INVERT_ESCAPE = 1;
constexpr int LINE_HEIGHT = 12;
constexpr int SINGLE_LINE_HEIGHT = 10;
constexpr int OUTLINE_ALPHA = 120;

// Whether the units at position + 1 up to position + count exist and are not 0.
bool HasUnits(const String &text, size_t position, size_t count)
{
	for (size_t i = 1; i <= count; ++i)
	{
		if (position + i >= text.size() || !text[position + i])
		{
			return false;
		}
	}
	return true;
}

// Calls visit(unit) for each unit that measures as a glyph, up to the first 0 unit; visit returns false to
// stop. Measuring tests only the low byte for the colour-code escape.
template<class Visit>
void ForEachMeasuredGlyph(const String &text, Visit &&visit)
{
	size_t i = 0;
	while (i < text.size() && text[i])
	{
		char32_t unit = text[i];
		size_t skip = 0;
		if ((unit & 0xFF) == COLOUR_CODE_ESCAPE)
		{
			skip = 1;
		}
		else if (unit == COLOUR_ESCAPE)
		{
			skip = 3;
		}
		if (skip)
		{
			if (!HasUnits(text, i, skip))
			{
				return;
			}
			i += skip + 1;
			continue;
		}
		if (!visit(uint32_t(unit)))
		{
			return;
		}
		++i;
	}
}

bool IsWordBreak(uint32_t c)
{
	return c == ' ' || c == '.' || c == ',' || c == '!' || c == '?' || c == LINE_BREAK;
}

struct WrappedGlyph
{
	int line;
	// The running width of the line after this glyph.
	int endX;
};

// Greedy word wrapping: a word (a run of glyphs up to and including one word-break glyph) that would reach the
// box width moves to a new line; a word wider than the box breaks wherever the width is reached; a line break
// starts a new line. Glyphs are placed on the line they end up on, so earlier positions never change.
std::vector<WrappedGlyph> WrapText(const String &text, int width)
{
	std::vector<uint32_t> glyphs;
	ForEachMeasuredGlyph(text, [&glyphs](uint32_t c) {
		glyphs.push_back(c);
		return true;
	});
	std::vector<WrappedGlyph> placed(glyphs.size());
	int line = 0, x = 0;
	size_t i = 0;
	while (i < glyphs.size())
	{
		if (glyphs[i] == LINE_BREAK)
		{
			++line;
			x = 0;
			placed[i++] = { line, x };
			continue;
		}
		size_t end = i;
		int wordWidth = 0;
		while (end < glyphs.size() && !IsWordBreak(glyphs[end]))
		{
			wordWidth += Canvas::CharWidth(glyphs[end++]);
		}
		if (x > 0 && x + wordWidth >= width)
		{
			++line;
			x = 0;
		}
		if (end < glyphs.size() && glyphs[end] != LINE_BREAK)
		{
			++end;
		}
		for (; i < end; ++i)
		{
			int glyphWidth = Canvas::CharWidth(glyphs[i]);
			if (x > 0 && x + glyphWidth >= width && !IsWordBreak(glyphs[i]))
			{
				++line;
				x = 0;
			}
			x += glyphWidth;
			placed[i] = { line, x };
		}
	}
	return placed;
}

struct Colour
{
	int r, g, b;

	Colour Inverted() const
	{
		return { 255 - r, 255 - g, 255 - b };
	}
};

bool ColourOfCode(char32_t letter, Colour &colour)
{
	switch (letter)
	{
	case U'b':
		colour = { 0, 0, 255 };
		return true;
	case U'g':
		colour = { 192, 192, 192 };
		return true;
	case U'l':
		colour = { 255, 75, 75 };
		return true;
	case U'o':
		colour = { 255, 216, 32 };
		return true;
	case U'r':
		colour = { 255, 0, 0 };
		return true;
	case U't':
		colour = { 32, 170, 255 };
		return true;
	case U'u':
		colour = { 147, 83, 211 };
		return true;
	case U'w':
		colour = { 255, 255, 255 };
		return true;
	default:
		return false;
	}
}

bool OnScreen(int x, int y)
{
	return unsigned(x) < unsigned(WINDOWW) && unsigned(y) < unsigned(WINDOWH);
}
}

int Canvas::CharWidth(uint32_t c)
{
	return LookupGlyph(c).width;
}

int Canvas::TextWidth(const String &text)
{
	int width = 0;
	ForEachMeasuredGlyph(text, [&width](uint32_t c) {
		width += CharWidth(c);
		return true;
	});
	return width - 1;
}

int Canvas::TextPrefixWidth(const String &text, int count)
{
	int width = 0;
	ForEachMeasuredGlyph(text, [&](uint32_t c) {
		if (count == 0)
		{
			return false;
		}
		width += CharWidth(c);
		--count;
		return true;
	});
	return width - 1;
}

int Canvas::CharIndexAtPosition(const String &text, int x)
{
	int sum = 0, index = 0;
	ForEachMeasuredGlyph(text, [&](uint32_t c) {
		int width = CharWidth(c);
		if (sum + width / 2 >= x)
		{
			return false;
		}
		++index;
		sum += width;
		return true;
	});
	return index;
}

void Canvas::TextSize(const String &text, int &width, int &height)
{
	width = 0;
	height = SINGLE_LINE_HEIGHT;
	int line = 0;
	size_t i = 0;
	while (i < text.size() && text[i])
	{
		char32_t unit = text[i];
		size_t skip = unit == COLOUR_ESCAPE ? 3 : unit == COLOUR_CODE_ESCAPE ? 1 : 0;
		if (skip)
		{
			if (!HasUnits(text, i, skip))
			{
				break;
			}
			i += skip + 1;
			continue;
		}
		if (unit == LINE_BREAK)
		{
			height += LINE_HEIGHT;
			width = std::max(width, line);
			line = 0;
		}
		else
		{
			line += CharWidth(uint32_t(unit));
		}
		++i;
	}
	width = std::max(width, line);
}

int Canvas::TextWrapHeight(const String &text, int width)
{
	std::vector<WrappedGlyph> placed = WrapText(text, width);
	int lines = placed.empty() ? 0 : placed.back().line;
	return LINE_HEIGHT * (lines + 1);
}

void Canvas::TextWrapPosition(const String &text, int count, int width, int &x, int &y)
{
	std::vector<WrappedGlyph> placed = WrapText(text, width);
	size_t reached = std::min(placed.size(), size_t(std::max(count, 0)));
	if (reached == 0)
	{
		x = -1;
		y = 0;
		return;
	}
	x = placed[reached - 1].endX - 1;
	y = LINE_HEIGHT * placed[reached - 1].line;
}

int Canvas::DrawChar(int x, int y, uint32_t c, int r, int g, int b, int a)
{
	return WalkGlyph(x, y, c, a, [&](int column, int row, int intensity) {
		if (OnScreen(column, row))
		{
			uint32_t &pixel = target[row * WINDOWW + column];
			pixel = BlendedPixel(pixel, r, g, b, intensity);
		}
	});
}

int Canvas::AddChar(int x, int y, uint32_t c, int r, int g, int b, int a)
{
	return WalkGlyph(x, y, c, a, [&](int column, int row, int intensity) {
		if (OnScreen(column, row))
		{
			uint32_t &pixel = target[row * WINDOWW + column];
			pixel = AddedPixel(pixel, r, g, b, intensity);
		}
	});
}

int Canvas::DrawText(int x, int y, const String &text, int r, int g, int b, int a)
{
	if (text.empty())
	{
		return 0;
	}
	Colour current{ r, g, b }, saved = current;
	bool inverted = false;
	int cursor = x, line = y;
	size_t i = 0;
	while (i < text.size() && text[i])
	{
		char32_t unit = text[i];
		switch (unit)
		{
		case LINE_BREAK:
			cursor = x;
			line += LINE_HEIGHT;
			break;
		case COLOUR_ESCAPE:
			// A component of 0 would end the text, so a colour escape can never write one.
			if (!HasUnits(text, i, 3))
			{
				return x;
			}
			saved = current;
			current = { int(text[i + 1] & 0xFF), int(text[i + 2] & 0xFF), int(text[i + 3] & 0xFF) };
			i += 3;
			break;
		case RESTORE_ESCAPE:
			current = saved;
			break;
		case INVERT_ESCAPE:
			inverted = !inverted;
			current = current.Inverted();
			break;
		case COLOUR_CODE_ESCAPE:
			if (!HasUnits(text, i, 1))
			{
				return x;
			}
			ColourOfCode(text[i + 1], current);
			if (inverted)
			{
				current = current.Inverted();
			}
			i += 1;
			break;
		default:
			cursor = DrawChar(cursor, line, uint32_t(unit), current.r, current.g, current.b, a);
			break;
		}
		++i;
	}
	return x;
}

int Canvas::DrawTextOutlined(int x, int y, const String &text, int r, int g, int b, int a)
{
	constexpr int offsets[4][2] = { { -1, -1 }, { 1, 1 }, { -1, 1 }, { 1, -1 } };
	for (const auto &offset : offsets)
	{
		DrawText(x + offset[0], y + offset[1], text, 0, 0, 0, OUTLINE_ALPHA);
	}
	return DrawText(x, y, text, r, g, b, a);
}
