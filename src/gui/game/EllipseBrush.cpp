// The ellipse brush's bitmap: each column is filled between two rims found by walking outward from the centre row.
#include "gui/game/EllipseBrush.h"

EllipseBrush::EllipseBrush(ui::Point radius, bool perfectCircle) : Brush(radius), perfectCircle(perfectCircle)
{
	SetRadius(radius);
}

void EllipseBrush::GenerateBitmap()
{
	const int32_t rx = radius.X;
	const int32_t ry = radius.Y;
	const int32_t width = size.X;
	const int32_t height = size.Y;
	bitmap.assign(static_cast<size_t>(width) * height, 0);
	if (rx == 0)
	{
		bitmap.assign(bitmap.size(), 255);
		return;
	}
	// Column i is inside where ((i - rx) * ry)^2 + ((j - ry) * rx)^2 <= (rx * ry)^2, the ellipse equation
	// scaled by (rx * ry)^2. The perfect circle shrinks each scale factor by half a pixel, which widens the
	// rim so the ellipse's flat tips become round. Columns run towards the centre, where the ellipse is
	// tallest, so yTop only ever grows and is not reset between columns.
	const double xScale = perfectCircle ? ry - 0.5 : ry;
	const double yScale = perfectCircle ? rx - 0.5 : rx;
	const double limit = static_cast<double>(rx) * ry * (static_cast<double>(rx) * ry);
	int32_t yTop = ry + 1;
	for (int32_t i = 0; i <= rx; ++i)
	{
		auto inside = [&](int32_t j) {
			const double dx = (i - rx) * xScale;
			const double dy = (j - ry) * yScale;
			return dx * dx + dy * dy <= limit;
		};
		while (inside(yTop))
		{
			++yTop;
		}
		const int32_t yBottom = 2 * ry - yTop;
		for (int32_t j = 0; j <= 2 * ry; ++j)
		{
			const unsigned char value = yBottom < j && j < yTop ? 255 : 0;
			bitmap[i + j * width] = value;
			bitmap[2 * rx - i + j * width] = value;
		}
	}
	bitmap[width / 2] = 255;
	bitmap[width - width / 2 - 1 + (height - 1) * width] = 255;
}
