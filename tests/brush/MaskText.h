// Brush masks as rows of text ('#' set, '.' clear), so expected shapes can be drawn by hand in the tests.
#pragma once

#include "gui/game/Brush.h"

#include <span>
#include <string>
#include <vector>

inline std::vector<std::string> MaskRows(std::span<const unsigned char> mask, ui::Point size)
{
	std::vector<std::string> rows;
	for (int32_t y = 0; y < size.Y; ++y)
	{
		std::string row;
		for (int32_t x = 0; x < size.X; ++x)
		{
			row += mask[x + y * size.X] ? '#' : '.';
		}
		rows.push_back(row);
	}
	return rows;
}

inline std::vector<std::string> BitmapRows(const Brush &brush)
{
	return MaskRows(brush.GetBitmap(), brush.GetSize());
}

inline std::vector<std::string> OutlineRows(const Brush &brush)
{
	return MaskRows(brush.GetOutline(), brush.GetSize());
}
