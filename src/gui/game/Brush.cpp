// The rectangle brush and what every brush shares: radius clamping, regeneration and the outline.
#include "gui/game/Brush.h"

#include <algorithm>

namespace
{
ui::Point ClampRadius(ui::Point radius)
{
	return ui::Point(std::clamp(radius.X, 0, Brush::MAX_RADIUS), std::clamp(radius.Y, 0, Brush::MAX_RADIUS));
}

ui::Point SizeOf(ui::Point radius)
{
	return ui::Point(2 * radius.X + 1, 2 * radius.Y + 1);
}
}

Brush::Brush(ui::Point newRadius) : size(SizeOf(ClampRadius(newRadius))), radius(ClampRadius(newRadius))
{
	// A virtual call here reaches this class's own version, so every brush starts as the rectangle;
	// subclass constructors call SetRadius again to generate their shape.
	Brush::GenerateBitmap();
	UpdateOutline();
}

void Brush::SetRadius(ui::Point newRadius)
{
	radius = ClampRadius(newRadius);
	size = SizeOf(radius);
	GenerateBitmap();
	UpdateOutline();
}

void Brush::GenerateBitmap()
{
	bitmap.assign(static_cast<size_t>(size.X) * size.Y, 255);
}

void Brush::UpdateOutline()
{
	const int32_t width = size.X;
	const int32_t height = size.Y;
	auto empty = [this, width](int32_t x, int32_t y) { return bitmap[x + y * width] == 0; };
	outline.assign(static_cast<size_t>(width) * height, 0);
	for (int32_t y = 0; y < height; ++y)
	{
		for (int32_t x = 0; x < width; ++x)
		{
			if (empty(x, y))
			{
				continue;
			}
			bool onBorder = x == 0 || x == width - 1 || y == 0 || y == height - 1;
			if (onBorder || empty(x - 1, y) || empty(x + 1, y) || empty(x, y - 1) || empty(x, y + 1))
			{
				outline[x + y * width] = 255;
			}
		}
	}
}
