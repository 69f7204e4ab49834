// The line wrapper: one pass over the text builds the laid-out characters with the inserted breaks, then the
// regions are read off them.
#include "gui/toolkit/LineWrapper.h"

#include "graphics/Canvas.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr int LINE_HEIGHT = 12;
// The lowest line a point still belongs to lies this far below the line's top.
constexpr int LINE_BOTTOM = 11;
constexpr char32_t NEWLINE = 10;
constexpr char32_t SPACE = 32;
// A colour code: 8 and one code point, or 15 and three.
constexpr char32_t COLOUR_CODE = 8;
constexpr char32_t RGB_COLOUR_CODE = 15;

// One code point of the wrapped text while it is being built; Update turns each into a Region at
// the same index.
struct WrapChar
{
	char32_t character;
	int width;
	int rawIndex;
	int clearIndex;
	// The next code point starts a new line.
	bool lineBreak;
	// Set on a break that wrapping inserted, until a space is absorbed by it.
	bool softBreak;
};

bool EndsWord(char32_t c)
{
	return c == '!' || c == ',' || c == '-' || c == '.' || c == ':' || c == ';' || c == '?';
}

int ColourCodeLength(char32_t c)
{
	if (c == COLOUR_CODE)
	{
		return 2;
	}
	return c == RGB_COLOUR_CODE ? 4 : 0;
}

class Layout
{
public:
	Layout(bool wrap, int wrapWidth) : wrap(wrap), wrapWidth(wrapWidth)
	{
	}

	// False when an incomplete colour code ends the reading.
	bool Add(const String &text, size_t &position)
	{
		char32_t c = text[position];
		if (int codeLength = ColourCodeLength(c))
		{
			// A code cut short by the end of the text is dropped: 8 as the last of 5 code points
			// needs 4 + 2 = 6. Update then stops reading.
			if (position + codeLength > text.size())
			{
				return false;
			}
			// The code's arguments are copied without being interpreted, so an argument equal to
			// 10 does not break the line. None of them takes up width or a visible position.
			for (int i = 0; i < codeLength; ++i)
			{
				list.push_back(WrapChar{ text[position + i], 0, 0, 0, false, false });
			}
			position += codeLength;
			return true;
		}
		int w = Canvas::CharWidth(c);
		if (c == NEWLINE)
		{
			AddNewline(int(position));
		}
		else if (c == SPACE)
		{
			AddSpace(int(position), w);
		}
		else
		{
			AddCharacter(c, int(position), w);
		}
		++position;
		return true;
	}

	std::vector<WrapChar> list;
	int lines = 1;
	int clearCount = 0;

private:
	bool wrap;
	int wrapWidth;
	int lineWidth = 0;
	// Index in list of the current word's first code point, empty between words; a break for the
	// whole word goes in here.
	std::optional<size_t> wordStart;
	int wordWidth = 0;

	// Leaves lineWidth to the caller, because the new line may start empty or with a word already
	// moved onto it.
	void PushSoftBreak()
	{
		list.push_back(WrapChar{ NEWLINE, 0, 0, 0, true, true });
		++lines;
	}

	void AddNewline(int rawIndex)
	{
		// The newline's region fills the rest of its line: with a width of 100 and 30 used it is
		// 70 wide. Unlike an inserted break, it counts as a visible position.
		list.push_back(WrapChar{ NEWLINE, wrapWidth - lineWidth, rawIndex, clearCount, true, false });
		++lines;
		++clearCount;
		lineWidth = 0;
		wordStart.reset();
	}

	void AddSpace(int rawIndex, int w)
	{
		if (wrap && lineWidth + w > wrapWidth)
		{
			PushSoftBreak();
			lineWidth = 0;
		}
		// A space that does not fit is replaced by the break just pushed: at width 20 with 18
		// used, a space of 4 gives only the break. Clearing softBreak lets it absorb one space, so
		// the next is laid out normally. The absorbed space still counts in clearCount.
		if (!list.empty() && list.back().softBreak)
		{
			list.back().softBreak = false;
		}
		else
		{
			list.push_back(WrapChar{ SPACE, w, rawIndex, clearCount, false, false });
			lineWidth += w;
		}
		++clearCount;
		wordStart.reset();
	}

	void AddCharacter(char32_t c, int rawIndex, int w)
	{
		// The word must be opened before WrapBefore, which reads wordStart.
		if (!wordStart)
		{
			wordStart = list.size();
			wordWidth = 0;
		}
		if (wrap)
		{
			WrapBefore(w);
		}
		list.push_back(WrapChar{ c, w, rawIndex, clearCount, false, false });
		wordWidth += w;
		lineWidth += w;
		++clearCount;
		// Punctuation stays with the word before it, and what follows starts a new word, so a line
		// may break after the comma in "one,two".
		if (EndsWord(c))
		{
			wordStart.reset();
		}
	}

	// A word wider than a line is cut where it overflows; a word that does not fit on the rest of the line moves
	// whole to the next one.
	void WrapBefore(int w)
	{
		// At width 20, a word already 18 wide cannot take a character of 4; the break goes right
		// here and the word continues as a new one on the next line.
		if (wordWidth + w > wrapWidth)
		{
			PushSoftBreak();
			lineWidth = 0;
			wordWidth = 0;
			wordStart = list.size();
			if (w <= wrapWidth)
			{
				return;
			}
		}
		if (lineWidth + w > wrapWidth)
		{
			PushSoftBreak();
			// Moves the break from the end of the list to the front of the word, taking along any
			// colour codes inside the word. At width 30 with 27 used, 10 of them by the word, a
			// character of 5 overflows; the word moves down and lineWidth becomes 10 before the
			// character is added.
			std::rotate(list.begin() + *wordStart, list.end() - 1, list.end());
			lineWidth = wordWidth;
			*wordStart += 1;
		}
	}
};
}

int LineWrapper::Update(const String &text, bool wrap, int maxWidth)
{
	Layout layout(wrap, maxWidth);
	for (size_t position = 0; position < text.size();)
	{
		if (!layout.Add(text, position))
		{
			break;
		}
	}
	wrappedText.clear();
	regions.clear();
	int x = 0;
	int line = 0;
	for (size_t i = 0; i < layout.list.size(); ++i)
	{
		const WrapChar &record = layout.list[i];
		// A break's own region is stored before the line advances, so it belongs to the line it
		// ends.
		regions.push_back(Region{ x, line * LINE_HEIGHT, record.width, line + 1,
			Index{ record.rawIndex, int(i), record.clearIndex } });
		if (record.lineBreak)
		{
			++line;
			x = 0;
		}
		else
		{
			x += record.width;
		}
		wrappedText.push_back(record.character);
	}
	clearTextSize = layout.clearCount;
	rawTextSize = int(text.size());
	wrappedLines = layout.lines;
	return wrappedLines;
}

LineWrapper::Index LineWrapper::PointToIndex(int x, int y) const
{
	if (y < 0)
	{
		return Index{};
	}
	if (regions.size() < 2)
	{
		return EndIndex();
	}
	// Passes over colour codes and inserted breaks, which have no width and whose raw and visible
	// positions are 0, not a usable boundary.
	auto nextWide = [this](size_t from) {
		size_t i = from + 1;
		while (i < regions.size() && regions[i].width == 0)
		{
			++i;
		}
		return i;
	};
	size_t previous = 0;
	size_t next = nextWide(previous);
	while (next < regions.size())
	{
		const Region &p = regions[previous];
		const Region &n = regions[next];
		// Pairs on lines above the point are passed over; the first line takes y from 0 to 11, the
		// second from 12 to 23.
		if (y <= p.y + LINE_BOTTOM)
		{
			// Within a line this half was already tested when the region was the next one, so it
			// decides only at the start of a line. With regions at 0 and 6 of widths 6 and 8, x =
			// 2 gives the first boundary, x = 5 the second, and x = 11 moves on.
			if (x < p.x + p.width / 2)
			{
				return p.index;
			}
			if (x < n.x + n.width / 2)
			{
				return n.index;
			}
			// Right of the line's last character, the boundary is the one before the next line's
			// first.
			if (p.y < n.y)
			{
				return n.index;
			}
		}
		previous = next;
		next = nextWide(previous);
	}
	return EndIndex();
}

int LineWrapper::IndexToPoint(Index index, int &x, int &y) const
{
	int position = index.wrappedIndex;
	int count = int(regions.size());
	// The check for no regions also covers position 0 of an empty text, which would otherwise
	// reach regions.back() below.
	if (position < 0 || position > count || regions.empty())
	{
		return -1;
	}
	if (position == count)
	{
		const Region &last = regions.back();
		x = last.x + last.width;
		y = last.y;
		return last.line;
	}
	const Region &region = regions[position];
	x = region.x;
	y = region.y;
	return region.line;
}

// A space absorbed by a break has no region of its own, so its position finds the next visible
// character, or the end.
LineWrapper::Index LineWrapper::ClearToIndex(int clearIndex) const
{
	if (clearIndex < 0)
	{
		return Index{};
	}
	for (const Region &region : regions)
	{
		// Colour codes and inserted breaks carry visible position 0, so any index from 1 passes over them.
		if (region.index.clearIndex >= clearIndex)
		{
			return region.index;
		}
	}
	return EndIndex();
}
