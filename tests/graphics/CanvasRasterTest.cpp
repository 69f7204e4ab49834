// The Canvas surface and its raster primitives: pixels, lines, rectangles, ellipses and clearing.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <vector>

namespace
{
// Checks the Canvas as a pixel surface: its own buffer and a borrowed one, single pixels, lines,
// rectangles, ellipses and clearing. Shapes are drawn on a plain screen and the changed pixels are
// compared with hand-written sets, with a simpler drawing of the same shape, or with a count. Many
// shapes use alpha 128, where white on black gives 127 and a second coat gives more, so a pixel
// painted twice is noticed. Off-screen and extreme coordinates are included because drawing has to
// clip them.
TEST(Canvas, ClearCopyAndRetarget)
{
	Canvas canvas;
	EXPECT_EQ(canvas.scale, 1);
	FillScreen(canvas, 0x123456);
	canvas.Clear();
	EXPECT_TRUE(ChangedPixels(canvas, 0).empty());
	canvas.BlendPixel(5, 7, 1, 2, 3, 255);
	std::unique_ptr<PixelBuffer> copy = canvas.CopyScreen();
	ASSERT_EQ(copy->Width(), WINDOWW);
	ASSERT_EQ(copy->Height(), WINDOWH);
	EXPECT_EQ(copy->Pixels()[7 * WINDOWW + 5], 0x010203u);
	// Painting the same pixel again shows that the copy has its own pixels and is no view of the
	// screen.
	canvas.BlendPixel(5, 7, 9, 9, 9, 255);
	EXPECT_EQ(copy->Pixels()[7 * WINDOWW + 5], 0x010203u);

	// The target is a bare pointer, so the buffer must hold a full screen of pixels and outlive
	// its use as target.
	std::vector<uint32_t> other(WINDOWW * WINDOWH, 0);
	uint32_t *screen = canvas.Pixels();
	canvas.SetTarget(other.data());
	canvas.FillRect(0, 0, 2, 2, 255, 255, 255, 255);
	EXPECT_EQ(other[WINDOWW + 1], 0xFFFFFFu);
	EXPECT_EQ(screen[WINDOWW + 1], 0u);
	// Null switches back to the canvas's own buffer, whose earlier contents are still there.
	canvas.SetTarget(nullptr);
	EXPECT_EQ(canvas.Pixels(), screen);
	canvas.FinishFrame();
	EXPECT_EQ(PixelAt(canvas, 5, 7), 0x090909u);
}

TEST(Canvas, PixelsOutsideTheScreenAreIgnored)
{
	Canvas canvas;
	canvas.Clear();
	// The screen has columns 0 to 628 and rows 0 to 423, so these calls lie just past an edge or
	// before the origin.
	canvas.BlendPixel(629, 0, 255, 255, 255, 255);
	canvas.BlendPixel(-1, 5, 255, 255, 255, 255);
	canvas.BlendPixel(0, 424, 255, 255, 255, 255);
	canvas.AddPixel(-5, -5, 255, 255, 255, 255);
	EXPECT_TRUE(ChangedPixels(canvas, 0).empty());
	canvas.BlendPixel(628, 423, 255, 255, 255, 255);
	EXPECT_EQ(ChangedPixels(canvas, 0), (PixelSet{ { 628, 423 } }));
	canvas.AddPixel(0, 0, 255, 255, 255, 255);
	// Adding scales by alpha and shifts, (255 · 255) >> 8 = 254, so full alpha falls one short
	// here, while blending at 255 gives the exact colour.
	EXPECT_EQ(PixelAt(canvas, 0, 0), 0xFEFEFEu);
}

TEST(Canvas, LinesWalkTheLongerAxis)
{
	struct Case
	{
		int x1, y1, x2, y2;
		PixelSet pixels;
	};
	// One pixel is set per step of the longer axis and the other coordinate is rounded: from (10,
	// 10) to (11, 14), x is 10.5 two rows down and becomes 11. Swapping the ends must give the
	// same pixels.
	const Case cases[] = {
		{ 0, 0, 3, 1, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 } } },
		{ 3, 1, 0, 0, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 } } },
		{ 2, 2, 2, 2, { { 2, 2 } } },
		{ 5, 0, 0, 5, { { 0, 5 }, { 1, 4 }, { 2, 3 }, { 3, 2 }, { 4, 1 }, { 5, 0 } } },
		{ 10, 10, 11, 14, { { 10, 10 }, { 10, 11 }, { 11, 12 }, { 11, 13 }, { 11, 14 } } },
		{ -2, 0, 1, 0, { { 0, 0 }, { 1, 0 } } },
	};
	for (const Case &c : cases)
	{
		Canvas canvas;
		canvas.Clear();
		canvas.DrawLine(c.x1, c.y1, c.x2, c.y2, 255, 255, 255, 255);
		EXPECT_EQ(ChangedPixels(canvas, 0), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
	}
}

// A line to a point far off the screen draws what the same line cut at the screen's edge draws, and at once:
// nothing beyond the screen is walked.
TEST(Canvas, FarLinesDrawTheirPartOnTheScreen)
{
	constexpr int far = std::numeric_limits<int>::max();
	constexpr int farBack = std::numeric_limits<int>::min();
	struct Case
	{
		int x1, y1, x2, y2;
		int cutX2, cutY2;
	};
	// From 300 to the smallest int the distance no longer fits an int, so stepping or subtracting
	// in plain ints would fail. The cut ends keep the slope: the diagonal from (10, 10) leaves the
	// screen at (423, 423).
	const Case cases[] = {
		{ 300, 200, far, 200, 628, 200 },
		{ 300, 200, farBack, 200, 0, 200 },
		{ 300, 200, 300, far, 300, 423 },
		{ 300, 200, 300, farBack, 300, 0 },
		{ 10, 10, far, far, 423, 423 },
		{ 400, 300, farBack, farBack, 0, -100 },
	};
	for (const Case &c : cases)
	{
		// Inside the loop this canvas hides the constant far, which the table above has already
		// used.
		Canvas far;
		far.Clear();
		far.DrawLine(c.x1, c.y1, c.x2, c.y2, 255, 255, 255, 255);
		Canvas cut;
		cut.Clear();
		cut.DrawLine(c.x1, c.y1, c.cutX2, c.cutY2, 255, 255, 255, 255);
		EXPECT_EQ(ChangedPixels(far, 0), ChangedPixels(cut, 0)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
	}
}

TEST(Canvas, RectanglesOutlineAndFill)
{
	Canvas canvas;
	FillScreen(canvas, 0x000000);
	canvas.DrawRect(10, 10, 1, 1, 255, 255, 255, 128);
	// Blended twice: 127, then (255 · 128 + 127 · 127) >> 8 = 190.
	EXPECT_EQ(PixelAt(canvas, 10, 10), 0xBEBEBEu);
	EXPECT_EQ(ChangedPixels(canvas, 0).size(), 1u);

	canvas.Clear();
	canvas.DrawRect(2, 3, 4, 3, 255, 255, 255, 255);
	// Columns 2 to 5 and rows 3 to 5 without the inner pixels (3, 4) and (4, 4).
	EXPECT_EQ(ChangedPixels(canvas, 0), (PixelSet{ { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 }, { 2, 5 }, { 3, 5 },
										 { 4, 5 }, { 5, 5 }, { 2, 4 }, { 5, 4 } }));

	canvas.Clear();
	canvas.FillRect(620, 420, 20, 20, 255, 255, 255, 254);
	// Of the 20 by 20 square only columns 620 to 628 and rows 420 to 423 are on the screen.
	EXPECT_EQ(ChangedPixels(canvas, 0).size(), 9u * 4u);
	EXPECT_EQ(PixelAt(canvas, 628, 423), 0xFDFDFDu);
	canvas.FillRect(0, 0, 2, 1, 12, 34, 56, 255);
	EXPECT_EQ(PixelAt(canvas, 1, 0), PixelRgb(12, 34, 56));
	canvas.Clear();
	// An empty width or a negative height draws nothing.
	canvas.FillRect(5, 5, 0, 10, 255, 255, 255, 255);
	canvas.FillRect(5, 5, 10, -3, 255, 255, 255, 255);
	EXPECT_TRUE(ChangedPixels(canvas, 0).empty());
}

TEST(Canvas, EllipseOutlinePaintsEachPixelOnce)
{
	Canvas canvas;
	canvas.Clear();
	// At alpha 128 a pixel painted twice would come out brighter than 127.
	canvas.DrawCircle(10, 10, 5, 3, 255, 255, 255, 128);
	// Each row follows from the ellipse equation: two rows off the centre, x may differ by at most
	// 3.7, so the row ends at 7 and 13. The steep sides need two pixels per row to stay connected.
	PixelSet expected = { { 10, 7 }, { 10, 13 } };
	for (int x = 7; x <= 13; ++x)
	{
		expected.insert({ x, 8 });
		expected.insert({ x, 12 });
	}
	for (int x : { 6, 7, 13, 14 })
	{
		expected.insert({ x, 9 });
		expected.insert({ x, 11 });
	}
	for (int x : { 5, 6, 14, 15 })
	{
		expected.insert({ x, 10 });
	}
	ASSERT_EQ(expected.size(), 28u);
	EXPECT_EQ(ChangedPixels(canvas, 0), expected);
	for (auto [x, y] : expected)
	{
		EXPECT_EQ(PixelAt(canvas, x, y), 0x7F7F7Fu) << x << "," << y;
	}
}

TEST(Canvas, FilledEllipseRows)
{
	Canvas canvas;
	canvas.Clear();
	canvas.FillCircle(10, 10, 5, 3, 255, 255, 255, 128);
	// Widths from the top row down, always odd because they are centred on column 10: a width of 7
	// covers columns 7 to 13.
	const int rowWidths[] = { 1, 7, 9, 11, 9, 7, 1 };
	PixelSet expected;
	for (int row = 0; row < 7; ++row)
	{
		for (int x = 10 - rowWidths[row] / 2; x <= 10 + rowWidths[row] / 2; ++x)
		{
			expected.insert({ x, 7 + row });
		}
	}
	ASSERT_EQ(expected.size(), 45u);
	EXPECT_EQ(ChangedPixels(canvas, 0), expected);
	for (auto [x, y] : expected)
	{
		EXPECT_EQ(PixelAt(canvas, x, y), 0x7F7F7Fu) << x << "," << y;
	}
}

TEST(Canvas, DegenerateEllipses)
{
	struct Case
	{
		int rx, ry;
		PixelSet pixels;
	};
	// A zero radius collapses the ellipse to a line or a point. For shapes this small outline and
	// fill are the same, centre included, so one set serves both.
	const Case cases[] = {
		{ 0, 2, { { 20, 18 }, { 20, 19 }, { 20, 20 }, { 20, 21 }, { 20, 22 } } },
		{ 2, 0, { { 18, 20 }, { 19, 20 }, { 20, 20 }, { 21, 20 }, { 22, 20 } } },
		{ 1, 1, { { 19, 20 }, { 21, 20 }, { 20, 20 }, { 20, 19 }, { 20, 21 } } },
		{ 0, 0, { { 20, 20 } } },
		{ 0, -1, {} },
		{ -1, 3, {} },
	};
	for (const Case &c : cases)
	{
		for (bool fill : { false, true })
		{
			Canvas canvas;
			canvas.Clear();
			if (fill)
			{
				canvas.FillCircle(20, 20, c.rx, c.ry, 255, 255, 255, 255);
			}
			else
			{
				canvas.DrawCircle(20, 20, c.rx, c.ry, 255, 255, 255, 255);
			}
			EXPECT_EQ(ChangedPixels(canvas, 0), c.pixels) << c.rx << "," << c.ry << " fill " << fill;
		}
	}
}

// The outline and the fill as they climb column by column over every column of the ellipse, each pixel blended
// through BlendPixel, which clips.
void ClimbedEllipse(Canvas &canvas, int x, int y, int rx, int ry, bool fill)
{
	// Tests the ellipse equation multiplied out, which avoids division. Only squares are compared,
	// so the sign of ry has no effect. With rx = 0 every height would count as inside and the
	// climb would never end, so rx must be positive.
	auto inside = [&](int64_t dx, int64_t dy) {
		double horizontal = double(dx) * ry, vertical = double(dy) * rx, radii = double(rx) * ry;
		return horizontal * horizontal + vertical * vertical <= radii * radii;
	};
	auto paint = [&](int64_t px, int64_t py) {
		// Positions are 64 bit and are narrowed to int only once they are known to be on the
		// screen.
		if (px >= 0 && px < WINDOWW && py >= 0 && py < WINDOWH)
		{
			canvas.BlendPixel(int(px), int(py), 255, 255, 255, 128);
		}
	};
	// The height reached carries over from column to column. This works because the ellipse only
	// gets taller from its left end to the centre.
	int64_t reach = 0;
	for (int64_t dx = -rx; dx <= 0; ++dx)
	{
		// An outline column starts at the height where the previous one stopped, which joins the
		// two without a gap.
		int64_t start = fill ? 0 : reach;
		while (inside(dx, reach + 1))
		{
			++reach;
		}
		for (int64_t dy = fill ? -reach : start; dy <= reach; ++dy)
		{
			paint(x + dx, y + dy);
			// The centre column is its own mirror image; painting it again would blend it twice.
			if (dx != 0)
			{
				paint(x - dx, y + dy);
			}
			// A fill has already covered both halves, and the centre row mirrors onto itself.
			if (fill || dy == 0)
			{
				continue;
			}
			paint(x + dx, y - dy);
			if (dx != 0)
			{
				paint(x - dx, y - dy);
			}
		}
	}
}

// Circles larger than the screen or off it draw what the climb over all their columns draws, each pixel once;
// one of any size ends at once.
TEST(Canvas, LargeEllipsesDrawTheirPartOnTheScreen)
{
	struct Case
	{
		int x, y, rx, ry;
	};
	// The first ellipse encloses the whole screen, so its fill covers everything and its outline
	// is not seen. The others bring an edge or a narrow strip into view, or have a negative
	// vertical radius, which has to draw like the positive one.
	const Case cases[] = {
		{ 300, 200, 700, 500 },
		{ 300, 200, 5000, 40 },
		{ 300, 200, 40, -5000 },
		{ -900, 200, 1000, 300 },
		{ 1500, -300, 1300, 700 },
		{ 300, 3000, 2000, 2900 },
		{ 10, 10, 3, 20000 },
	};
	for (const Case &c : cases)
	{
		for (bool fill : { false, true })
		{
			Canvas drawn;
			FillScreen(drawn, 0x000000);
			Canvas climbed;
			FillScreen(climbed, 0x000000);
			if (fill)
			{
				drawn.FillCircle(c.x, c.y, c.rx, c.ry, 255, 255, 255, 128);
			}
			else
			{
				drawn.DrawCircle(c.x, c.y, c.rx, c.ry, 255, 255, 255, 128);
			}
			ClimbedEllipse(climbed, c.x, c.y, c.rx, c.ry, fill);
			// Whole pixel values are compared, so a pixel blended twice fails even where the shape
			// is right.
			EXPECT_TRUE(std::equal(drawn.Pixels(), drawn.Pixels() + WINDOWW * WINDOWH, climbed.Pixels()))
				<< c.x << "," << c.y << " radii " << c.rx << "," << c.ry << " fill " << fill;
		}
	}
	// The product of two such radii is near 2^62, so its square does not fit 64 bit integers, and
	// walking the columns one by one would take far too long.
	constexpr int huge = std::numeric_limits<int>::max();
	Canvas canvas;
	canvas.Clear();
	canvas.DrawCircle(300, 200, huge, huge, 255, 255, 255, 255);
	EXPECT_TRUE(ChangedPixels(canvas, 0).empty()) << "the outline lies far off the screen";
	canvas.FillCircle(300, 200, huge, huge, 255, 255, 255, 255);
	EXPECT_EQ(ChangedPixels(canvas, 0).size(), size_t(WINDOWW) * WINDOWH);
	canvas.Clear();
	// With rx = 0 the ellipse is a vertical line, so both calls together may paint no more than
	// the one column of 424 pixels.
	canvas.DrawCircle(300, 200, 0, std::numeric_limits<int>::min() + 1, 255, 255, 255, 255);
	canvas.DrawCircle(300, 200, 0, huge, 255, 255, 255, 255);
	EXPECT_EQ(ChangedPixels(canvas, 0).size(), size_t(WINDOWH));
}

TEST(Canvas, ClearRectStartsOneInsideAndClips)
{
	Canvas canvas;
	FillScreen(canvas, 0xFFFFFF);
	canvas.ClearRect(0, 0, WINDOWW, WINDOWH);
	PixelSet kept = ChangedPixels(canvas, 0);
	// The top row and the left column survive; they share the corner, hence the minus one.
	EXPECT_EQ(kept.size(), size_t(WINDOWW + WINDOWH - 1));
	for (auto [x, y] : kept)
	{
		EXPECT_TRUE(x == 0 || y == 0) << x << "," << y;
	}

	struct Case
	{
		int x, y, width, height;
		size_t cleared;
	};
	// A rectangle clears (width - 1) · (height - 1) pixels before clipping, so a side of 1 clears
	// nothing. At (-5, -5) with size 8 the cleared range is -4 to 2, of which 0 to 2 is visible.
	const Case cases[] = {
		{ 10, 10, 4, 3, 3 * 2 },
		{ -5, -5, 8, 8, 3 * 3 },
		{ 620, 420, 50, 50, 8 * 3 },
		{ 700, 0, 10, 10, 0 },
		{ 5, 5, 1, 5, 0 },
		{ 5, 5, 5, 1, 0 },
		{ -100, 5, 50, 5, 0 },
	};
	for (const Case &c : cases)
	{
		// The canvas is reused, so it is made white again before each case.
		FillScreen(canvas, 0xFFFFFF);
		canvas.ClearRect(c.x, c.y, c.width, c.height);
		EXPECT_EQ(ChangedPixels(canvas, 0xFFFFFF).size(), c.cleared) << c.x << "," << c.y;
	}
}
}
