// The triangle brush's bitmap: rows widen linearly from one pixel at the top to the full width at the bottom.
#include "gui/game/TriangleBrush.h"

#include <cstdlib>

TriangleBrush::TriangleBrush(ui::Point radius) : Brush(radius)
{
	SetRadius(radius);
}

void TriangleBrush::GenerateBitmap()
{
	const int32_t rx = radius.X;
	const int32_t ry = radius.Y;
	const int32_t width = size.X;
	const int32_t height = size.Y;
	bitmap.assign(static_cast<size_t>(width) * height, 0);
	// |x - rx| / rx <= y / (2 * ry), multiplied out so a zero radius needs no division.
	for (int32_t y = 0; y < height; ++y)
	{
		for (int32_t x = 0; x < width; ++x)
		{
			if (2 * ry * std::abs(x - rx) <= rx * y)
			{
				bitmap[x + y * width] = 255;
			}
		}
	}
}
