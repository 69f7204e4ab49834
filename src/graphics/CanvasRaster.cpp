// Canvas life cycle and its raster primitives: pixels, lines, rectangles, ellipses and clearing.
#include "graphics/Canvas.h"

#include "graphics/Pixel.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
constexpr size_t SCREEN_PIXELS = size_t(WINDOWW) * WINDOWH;

bool OnScreen(int64_t x, int64_t y)
{
	return uint64_t(x) < uint64_t(WINDOWW) && uint64_t(y) < uint64_t(WINDOWH);
}

// Whether offset (dx, dy) from the centre lies inside the ellipse of radii rx, ry:
// (dx · ry)² + (dy · rx)² ≤ (rx · ry)², in double precision so that no product overflows.
bool InsideEllipse(int64_t dx, int64_t dy, int rx, int ry)
{
	double horizontal = double(dx) * ry;
	double vertical = double(dy) * rx;
	double radii = double(rx) * ry;
	return horizontal * horizontal + vertical * vertical <= radii * radii;
}
}

Canvas::Canvas() : screen(new uint32_t[SCREEN_PIXELS]()), target(screen.get())
{
}

Canvas::~Canvas() = default;

void Canvas::SetTarget(uint32_t *newTarget)
{
	target = newTarget ? newTarget : screen.get();
}

void Canvas::Clear()
{
	std::fill(target, target + SCREEN_PIXELS, 0);
}

void Canvas::FinishFrame()
{
}

std::unique_ptr<PixelBuffer> Canvas::CopyScreen() const
{
	return std::make_unique<PixelBuffer>(target, WINDOWW, WINDOWH);
}

void Canvas::Paint(int x, int y, int r, int g, int b, int a)
{
	uint32_t &pixel = target[y * WINDOWW + x];
	pixel = BlendedPixel(pixel, r, g, b, a);
}

void Canvas::PaintChecked(int64_t x, int64_t y, int r, int g, int b, int a)
{
	if (OnScreen(x, y))
	{
		Paint(int(x), int(y), r, g, b, a);
	}
}

void Canvas::BlendPixel(int x, int y, int r, int g, int b, int a)
{
	PaintChecked(x, y, r, g, b, a);
}

void Canvas::AddPixel(int x, int y, int r, int g, int b, int a)
{
	if (OnScreen(x, y))
	{
		uint32_t &pixel = target[y * WINDOWW + x];
		pixel = AddedPixel(pixel, r, g, b, a);
	}
}

// A line whose start lies this many steps or more before the screen has its approach computed in one go
// instead of walked; a shorter approach is walked step by step, as every line that could be drawn is.
constexpr int64_t LONGEST_WALKED_APPROACH = int64_t(1) << 16;

// The walk shared with ContrastLine: along the longer axis (x for 45 degrees), stepping the minor axis once the
// accumulated single-precision error reaches one half. Nothing after the walk leaves the screen is walked, so a
// line to a point far away (a script's ray, a wild particle field) costs no more than the screen it crosses.
template<class Plot>
static void WalkLine(int x1, int y1, int x2, int y2, Plot &&plot)
{
	int64_t mainStart = x1, minorStart = y1, mainEnd = x2, minorEnd = y2;
	bool steep = std::abs(int64_t(y2) - y1) > std::abs(int64_t(x2) - x1);
	if (steep)
	{
		std::swap(mainStart, minorStart);
		std::swap(mainEnd, minorEnd);
	}
	if (mainStart > mainEnd)
	{
		std::swap(mainStart, mainEnd);
		std::swap(minorStart, minorEnd);
	}
	int64_t mainLength = mainEnd - mainStart;
	int64_t minorLength = std::abs(minorEnd - minorStart);
	float slope = mainLength ? float(minorLength) / float(mainLength) : 0.0f;
	int64_t step = minorEnd > minorStart ? 1 : -1;
	int64_t mainScreen = steep ? WINDOWH : WINDOWW;
	int64_t minorScreen = steep ? WINDOWW : WINDOWH;
	float error = 0.0f;
	int64_t main = mainStart;
	int64_t minor = minorStart;
	if (-mainStart >= LONGEST_WALKED_APPROACH)
	{
		// Land one step before the screen, where the walk would have been to within its rounding.
		int64_t skipped = -1 - mainStart;
		long double travelled = (long double)skipped * minorLength / mainLength;
		long double steps = std::floor(travelled + 0.5L);
		main = -1;
		minor = minorStart + step * int64_t(steps);
		error = float(travelled - steps);
	}
	for (; main <= mainEnd && main < mainScreen; ++main)
	{
		if (step > 0 ? minor >= minorScreen : minor < 0)
		{
			return;
		}
		if (steep)
		{
			plot(minor, main);
		}
		else
		{
			plot(main, minor);
		}
		error += slope;
		if (error >= 0.5f)
		{
			error -= 1.0f;
			minor += step;
		}
	}
}

void Canvas::DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a)
{
	WalkLine(x1, y1, x2, y2, [&](int64_t x, int64_t y) {
		if (OnScreen(x, y))
		{
			Paint(int(x), int(y), r, g, b, a);
		}
	});
}

void Canvas::ContrastPixel(int64_t x, int64_t y)
{
	if (uint64_t(x) < uint64_t(XRES) && uint64_t(y) < uint64_t(YRES))
	{
		uint32_t &pixel = target[y * WINDOWW + x];
		pixel = ContrastGrey(pixel);
	}
}

void Canvas::ContrastLine(int x1, int y1, int x2, int y2)
{
	WalkLine(x1, y1, x2, y2, [this](int64_t x, int64_t y) {
		if (OnScreen(x, y))
		{
			ContrastPixel(x, y);
		}
	});
}

void Canvas::DrawRect(int x, int y, int width, int height, int r, int g, int b, int a)
{
	// Only the part of each edge that can be on the screen is walked; the rest would be skipped anyway.
	int64_t right = int64_t(x) + width - 1, bottom = int64_t(y) + height - 1;
	for (int64_t column = std::max<int64_t>(x, 0); column <= std::min<int64_t>(right, WINDOWW - 1); ++column)
	{
		PaintChecked(column, y, r, g, b, a);
		PaintChecked(column, bottom, r, g, b, a);
	}
	if (height <= 2)
	{
		return;
	}
	for (int64_t row = std::max<int64_t>(int64_t(y) + 1, 0); row <= std::min<int64_t>(bottom - 1, WINDOWH - 1); ++row)
	{
		PaintChecked(x, row, r, g, b, a);
		PaintChecked(right, row, r, g, b, a);
	}
}

void Canvas::FillRect(int x, int y, int width, int height, int r, int g, int b, int a)
{
	int left = int(std::max<int64_t>(x, 0));
	int right = int(std::min<int64_t>(int64_t(x) + width, WINDOWW));
	int top = int(std::max<int64_t>(y, 0));
	int bottom = int(std::min<int64_t>(int64_t(y) + height, WINDOWH));
	for (int row = top; row < bottom; ++row)
	{
		for (int column = left; column < right; ++column)
		{
			Paint(column, row, r, g, b, a);
		}
	}
}

namespace
{
// The outline's height at column dx: the largest dy inside the ellipse there. The ellipse is 0 wide at its tips
// and grows towards the centre, so this is what the column-by-column climb of the outline reaches.
int64_t EllipseHeight(int dx, int rx, int ry)
{
	int64_t inside = 0, outside = std::abs(int64_t(ry)) + 1;
	while (outside - inside > 1)
	{
		int64_t middle = inside + (outside - inside) / 2;
		if (InsideEllipse(dx, middle, rx, ry))
		{
			inside = middle;
		}
		else
		{
			outside = middle;
		}
	}
	return inside;
}

// The columns dx of -rx..0 whose pixel at x + dx or x - dx can be on the screen, ascending. The two columns of
// a pair close in on x as dx rises, so once both are off one side every later pair is too.
template<class Column>
void ForEachScreenColumn(int x, int rx, Column &&column)
{
	for (int64_t dx = -int64_t(rx); dx <= 0; ++dx)
	{
		int64_t left = x + dx, right = x - dx;
		if (right < 0 || left >= WINDOWW)
		{
			return;
		}
		if (left < 0 && right >= WINDOWW)
		{
			// The screen lies between the pair: go on from the first pair with a column on it.
			int64_t next = std::min(-int64_t(x), int64_t(x) - WINDOWW + 1);
			if (next > 0)
			{
				return;
			}
			dx = next - 1;
			continue;
		}
		column(int(dx));
	}
}

// The rows dy of from..to whose pixel at y + dy, or with mirrored at y - dy, can be on the screen. A pixel is
// painted once whichever order its rows come in, so the rows below and above are taken one after the other.
template<class Row>
void ForEachScreenRow(int y, int64_t from, int64_t to, bool mirrored, Row &&row)
{
	int64_t belowFirst = std::max(from, -int64_t(y));
	int64_t belowLast = std::min(to, int64_t(WINDOWH) - 1 - y);
	for (int64_t dy = belowFirst; dy <= belowLast; ++dy)
	{
		row(dy);
	}
	if (!mirrored)
	{
		return;
	}
	int64_t aboveFirst = std::max(from, int64_t(y) - WINDOWH + 1);
	int64_t aboveLast = std::min(to, int64_t(y));
	for (int64_t dy = aboveFirst; dy <= aboveLast; ++dy)
	{
		if (dy < belowFirst || dy > belowLast)
		{
			row(dy);
		}
	}
}
}

void Canvas::DrawCircle(int x, int y, int rx, int ry, int r, int g, int b, int a)
{
	if (rx == 0)
	{
		ForEachScreenRow(y, -int64_t(ry), ry, false, [&](int64_t offset) { PaintChecked(x, y + offset, r, g, b, a); });
		return;
	}
	if (rx < 0)
	{
		return;
	}
	// Each column's run covers the height that the outline climbs there, from the height of the column before,
	// so the outline is connected and no pixel is painted twice. Columns and rows that cannot reach the screen
	// are passed over, so a huge circle costs no more than the screen.
	ForEachScreenColumn(x, rx, [&](int dx) {
		int64_t start = dx == -rx ? 0 : EllipseHeight(dx - 1, rx, ry);
		int64_t reach = EllipseHeight(dx, rx, ry);
		ForEachScreenRow(y, start, reach, true, [&](int64_t dy) {
			PaintChecked(int64_t(x) + dx, int64_t(y) + dy, r, g, b, a);
			if (dx != 0)
			{
				PaintChecked(int64_t(x) - dx, int64_t(y) + dy, r, g, b, a);
			}
			if (dy == 0)
			{
				return;
			}
			PaintChecked(int64_t(x) + dx, int64_t(y) - dy, r, g, b, a);
			if (dx != 0)
			{
				PaintChecked(int64_t(x) - dx, int64_t(y) - dy, r, g, b, a);
			}
		});
	});
}

void Canvas::FillCircle(int x, int y, int rx, int ry, int r, int g, int b, int a)
{
	if (rx <= 0)
	{
		DrawCircle(x, y, rx, ry, r, g, b, a);
		return;
	}
	ForEachScreenColumn(x, rx, [&](int dx) {
		int64_t reach = EllipseHeight(dx, rx, ry);
		ForEachScreenRow(y, -reach, reach, false, [&](int64_t dy) {
			PaintChecked(int64_t(x) + dx, int64_t(y) + dy, r, g, b, a);
			if (dx != 0)
			{
				PaintChecked(int64_t(x) - dx, int64_t(y) + dy, r, g, b, a);
			}
		});
	});
}

void Canvas::ClearRect(int x, int y, int width, int height)
{
	int64_t left = int64_t(x) + 1, top = int64_t(y) + 1;
	int64_t columns = int64_t(width) - 1, rows = int64_t(height) - 1;
	if (int64_t(x) + width > WINDOWW)
	{
		columns = WINDOWW - 1 - int64_t(x);
	}
	if (int64_t(y) + height > WINDOWH)
	{
		rows = WINDOWH - 1 - int64_t(y);
	}
	if (left < 0)
	{
		columns += left;
		left = 0;
	}
	if (top < 0)
	{
		rows += top;
		top = 0;
	}
	if (columns <= 0 || rows <= 0)
	{
		return;
	}
	for (int64_t row = top; row < top + rows; ++row)
	{
		std::fill_n(target + row * WINDOWW + left, columns, 0);
	}
}
