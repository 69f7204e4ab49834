// LineWrapper: lays a text out in the built-in font, inserting the line breaks where it must wrap, and maps
// points to character boundaries and back, counting positions in the raw text, the wrapped text and among the
// visible characters.
#pragma once

#include "common/String.h"

#include <vector>

class LineWrapper
{
public:
	// One character boundary, counted three ways.
	struct Index
	{
		int rawIndex = 0;
		int wrappedIndex = 0;
		int clearIndex = 0;
	};

	// One laid-out code point of the wrapped text.
	struct Region
	{
		int x = 0;
		// The line number × 12.
		int y = 0;
		// 0 for colour codes and for the breaks that wrapping inserted.
		int width = 0;
		// Counted from 1.
		int line = 0;
		// The boundary before this code point; colour codes and inserted breaks carry raw and visible 0.
		Index index;
	};

	// Lays the text out and returns its number of lines. Without wrap no breaks are inserted, but maxWidth still
	// sets how far a newline's region reaches.
	int Update(const String &text, bool wrap, int maxWidth);
	// The boundary nearest a point relative to the text's top-left corner.
	Index PointToIndex(int x, int y) const;
	// The boundary's position by its wrapped index; its line from 1, or −1 (x and y untouched) outside the text.
	int IndexToPoint(Index index, int &x, int &y) const;
	// The boundary before the given visible character.
	Index ClearToIndex(int clearIndex) const;

	Index EndIndex() const
	{
		return Index{ rawTextSize, int(wrappedText.size()), clearTextSize };
	}
	const String &WrappedText() const
	{
		return wrappedText;
	}
	int WrappedLines() const
	{
		return wrappedLines;
	}
	const std::vector<Region> &Regions() const
	{
		return regions;
	}

private:
	int rawTextSize = 0;
	int clearTextSize = 0;
	String wrappedText;
	int wrappedLines = 1;
	std::vector<Region> regions;
};
