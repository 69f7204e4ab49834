// Helpers of the Canvas tests: a cleared surface and the set of pixels that a drawing changed.
#pragma once

#include "graphics/Canvas.h"
#include "graphics/Pixel.h"

#include <set>
#include <utility>

using PixelSet = std::set<std::pair<int, int>>;

inline void FillScreen(Canvas &canvas, uint32_t value)
{
	std::fill_n(canvas.Pixels(), WINDOWW * WINDOWH, value);
}

// Every (x, y) whose pixel differs from background.
inline PixelSet ChangedPixels(const Canvas &canvas, uint32_t background)
{
	PixelSet changed;
	for (int y = 0; y < WINDOWH; ++y)
	{
		for (int x = 0; x < WINDOWW; ++x)
		{
			if (canvas.Pixels()[y * WINDOWW + x] != background)
			{
				changed.insert({ x, y });
			}
		}
	}
	return changed;
}

inline uint32_t PixelAt(const Canvas &canvas, int x, int y)
{
	return canvas.Pixels()[y * WINDOWW + x];
}
