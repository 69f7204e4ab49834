// The pixel walks shared by the drawing operations: the stepped line, the brush mask and the box, each
// clipped to the field where that keeps the visiting order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "gui/game/Brush.h"
#include "simulation/SimulationConfig.h"

namespace drawing
{
// What a line does after its minor coordinate steps.
enum class LineExtraPoints
{
	None,     // a brush wider than one pixel covers the gap
	UpToEnd,  // a thin line stays 4-connected; the extra point is dropped once it has passed the end
	PastEnd,  // the same, but the extra point is drawn even beyond the end (the decoration line)
};

// The extra-point rule of a line drawn with this brush: only a brush whose radii sum to 0 is thin.
inline LineExtraPoints ThinLineRule(const Brush& brush, LineExtraPoints thin)
{
	ui::Point radius = brush.GetRadius();
	return radius.X + radius.Y == 0 ? thin : LineExtraPoints::None;
}

// Steps along the major axis from the end with the smaller major coordinate, accumulating the slope as a
// single-precision error term. The arithmetic is 64-bit so that scripts' extreme corners cannot overflow;
// a point that does not fit an int lies far outside the field and is not visited.
template<class Visit>
void WalkLine(int x1, int y1, int x2, int y2, LineExtraPoints extra, Visit&& visit)
{
	int64_t major1 = x1, minor1 = y1, major2 = x2, minor2 = y2;
	bool steep = std::llabs(minor2 - minor1) > std::llabs(major2 - major1);
	if (steep)
	{
		std::swap(major1, minor1);
		std::swap(major2, minor2);
	}
	if (major1 > major2)
	{
		std::swap(major1, major2);
		std::swap(minor1, minor2);
	}
	float slope = major1 == major2 ? 0.0f : float(std::llabs(minor2 - minor1)) / float(major2 - major1);
	int64_t step = minor1 < minor2 ? 1 : -1;
	auto draw = [&](int64_t major, int64_t minor) {
		if (minor < INT32_MIN || minor > INT32_MAX)
		{
			return;
		}
		if (steep)
		{
			visit(int(minor), int(major));
		}
		else
		{
			visit(int(major), int(minor));
		}
	};
	float error = 0.0f;
	int64_t minor = minor1;
	for (int64_t major = major1; major <= major2; major++)
	{
		draw(major, minor);
		error += slope;
		if (error >= 0.5f)
		{
			minor += step;
			bool passed = step > 0 ? minor > minor2 : minor < minor2;
			if (extra == LineExtraPoints::PastEnd || (extra == LineExtraPoints::UpToEnd && !passed))
			{
				draw(major, minor);
			}
			error -= 1.0f;
		}
	}
}

// The inclusive span [low, high] of a coordinate range, cut to [0, size - 1]; empty when low > high.
struct Span
{
	int low;
	int high;
};

inline Span ClipSpan(int64_t low, int64_t high, int size)
{
	return Span{int(std::max<int64_t>(low, 0)), int(std::min<int64_t>(high, size - 1))};
}

enum class RowOrder
{
	TopFirst,
	BottomFirst,
};

// Every pixel of the rectangle of columns [left, right] and rows [top, bottom] that lies in the field,
// row by row in the given order, each row from left to right.
template<class Visit>
void ForEachFieldPixel(int64_t left, int64_t top, int64_t right, int64_t bottom, RowOrder order, Visit&& visit)
{
	Span columns = ClipSpan(left, right, XRES);
	Span rows = ClipSpan(top, bottom, YRES);
	if (columns.low > columns.high || rows.low > rows.high)
	{
		return;
	}
	for (int row = 0; row <= rows.high - rows.low; row++)
	{
		int y = order == RowOrder::TopFirst ? rows.low + row : rows.high - row;
		for (int x = columns.low; x <= columns.high; x++)
		{
			visit(x, y);
		}
	}
}

// Every pixel of the box with corners (x1, y1) and (x2, y2), both included, in either order.
template<class Visit>
void ForEachBoxPixel(int x1, int y1, int x2, int y2, RowOrder order, Visit&& visit)
{
	ForEachFieldPixel(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), order, visit);
}

// Every pixel of the brush mask centred on (x, y) whose byte is set and which lies in the field; bitmap
// row r covers pixel row y - ry + r and column k pixel column x - rx + k.
template<class Visit>
void ForEachBrushPixel(const Brush& brush, int x, int y, RowOrder order, Visit&& visit)
{
	ui::Point radius = brush.GetRadius();
	int width = brush.GetSize().X;
	int64_t left = int64_t(x) - radius.X;
	int64_t top = int64_t(y) - radius.Y;
	auto bitmap = brush.GetBitmap();
	ForEachFieldPixel(left, top, left + width - 1, top + brush.GetSize().Y - 1, order, [&](int px, int py) {
		if (bitmap[size_t(px - left) + size_t(py - top) * size_t(width)])
		{
			visit(px, py);
		}
	});
}
}
