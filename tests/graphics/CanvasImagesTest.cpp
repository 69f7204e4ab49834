// Images on the Canvas, RGBA pictures, the contrast overlays and gradient tables.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// Checks how the Canvas places, clips and blends pictures, how its contrast overlays change
// pixels, and what gradient tables contain. Most tests clear a canvas to black, draw, and compare
// the set of pixels that are no longer 0 with an expected set, so test pictures avoid black where
// position matters. Pictures are clipped to the whole 629 by 424 screen, but the contrast overlays
// stop at the 612 by 384 field. Gradient tables need no canvas and are released by the caller.
PixelBuffer Numbered(int width, int height)
{
	PixelBuffer image(width, height);
	for (int i = 0; i < width * height; ++i)
	{
		// Red holds the column plus one and blue the row plus one, so each pixel of the small
		// images used here is unique and none is 0, which would look undrawn.
		image.Pixels()[i] = 0x010000 * uint32_t(i % width + 1) + uint32_t(i / width + 1);
	}
	return image;
}

TEST(CanvasImages, ImagesAreClippedAtEveryEdge)
{
	struct Case
	{
		int x, y;
		int firstColumn, lastColumn, firstRow, lastRow;
	};
	// The column and row ranges are the parts of the 10 by 10 image that stay visible. At x = 625
	// columns 0 to 3 land on 625 to 628, the last screen column; at (-9, -9) only the image's last
	// pixel remains, at (0, 0).
	const Case cases[] = {
		{ 625, 0, 0, 3, 0, 9 },
		{ -5, 0, 5, 9, 0, 9 },
		{ 0, 420, 0, 9, 0, 3 },
		{ -9, -9, 9, 9, 9, 9 },
		{ 300, 200, 0, 9, 0, 9 },
	};
	PixelBuffer image = Numbered(10, 10);
	for (const Case &c : cases)
	{
		Canvas canvas;
		canvas.Clear();
		canvas.DrawImage(&image, c.x, c.y, 255);
		PixelSet expected;
		for (int row = c.firstRow; row <= c.lastRow; ++row)
		{
			for (int column = c.firstColumn; column <= c.lastColumn; ++column)
			{
				expected.insert({ c.x + column, c.y + row });
				EXPECT_EQ(PixelAt(canvas, c.x + column, c.y + row), image.Pixels()[row * 10 + column]);
			}
		}
		EXPECT_EQ(ChangedPixels(canvas, 0), expected) << c.x << "," << c.y;
	}
}

TEST(CanvasImages, OpaqueImagesCopyAndOthersBlend)
{
	// The top byte is not read as alpha: the second pixel has 0 there and is still drawn. At 255
	// the value is copied whole, top byte included, while at 254 the channels are scaled and white
	// becomes 0xFD.
	const uint32_t pixels[] = { 0xAB112233, 0x00FFFFFF };
	Canvas canvas;
	canvas.Clear();
	canvas.DrawPixels(pixels, 0, 0, 2, 1, 255);
	EXPECT_EQ(PixelAt(canvas, 0, 0), 0xAB112233u);
	canvas.Clear();
	canvas.DrawPixels(pixels, 0, 0, 2, 1, 254);
	EXPECT_EQ(PixelAt(canvas, 0, 0), PixelRgb((0x11 * 254) >> 8, (0x22 * 254) >> 8, (0x33 * 254) >> 8));
	EXPECT_EQ(PixelAt(canvas, 1, 0), 0xFDFDFDu);
	canvas.Clear();
	canvas.DrawPixels(nullptr, 0, 0, 2, 1, 255);
	canvas.DrawImage(nullptr, 0, 0, 255);
	PixelBuffer moved = Numbered(2, 2);
	// The move takes the pixels out of the source, and drawing that emptied buffer must leave the
	// canvas untouched, as null pointers do.
	PixelBuffer taken(std::move(moved));
	canvas.DrawImage(&moved, 0, 0, 255);
	EXPECT_TRUE(ChangedPixels(canvas, 0).empty());
}

TEST(CanvasImages, RgbaPicturesAreAddedWithScaledAlpha)
{
	// The picture starts with its width and height, followed by four bytes per pixel: here 2 by 1,
	// an opaque red and a half transparent green.
	const unsigned char picture[] = { 2, 1, 255, 0, 0, 255, 0, 100, 0, 128 };
	Canvas canvas;
	canvas.Clear();
	// The factor scales each pixel's alpha and the fraction is dropped: 255 · 0.7 gives 178, and
	// 128 · 0.7 gives 89.
	canvas.AddRgbaImage(picture, 627, 5, 0.7f);
	EXPECT_EQ(PixelAt(canvas, 627, 5), PixelRgb((255 * 178) >> 8, 0, 0));
	EXPECT_EQ(PixelAt(canvas, 628, 5), PixelRgb(0, (100 * 89) >> 8, 0));
	// One column further right the green pixel falls off the screen, so only one pixel joins the
	// earlier two.
	canvas.AddRgbaImage(picture, 628, 6, 1.0f);
	EXPECT_EQ(ChangedPixels(canvas, 0).size(), 3u);
	// Zero width means no pixel data follows the two size bytes, so none may be read.
	const unsigned char empty[] = { 0, 5 };
	canvas.AddRgbaImage(empty, 0, 0, 1.0f);
	canvas.AddRgbaImage(nullptr, 0, 0, 1.0f);
	EXPECT_EQ(ChangedPixels(canvas, 0).size(), 3u);
}

TEST(CanvasImages, ContrastLineStaysInsideTheField)
{
	Canvas canvas;
	canvas.Clear();
	// The line runs on to column 628, which is still on the screen, but the overlay ends at column
	// 611.
	canvas.ContrastLine(600, 10, 628, 10);
	PixelSet expected;
	for (int x = 600; x <= 611; ++x)
	{
		expected.insert({ x, 10 });
	}
	EXPECT_EQ(ChangedPixels(canvas, 0), expected);
	EXPECT_EQ(PixelAt(canvas, 605, 10), 0xC0C0C0u);
	canvas.ContrastLine(10, 380, 10, 390);
	EXPECT_EQ(PixelAt(canvas, 10, 383), 0xC0C0C0u);
	EXPECT_EQ(PixelAt(canvas, 10, 384), 0u);
}

TEST(CanvasImages, DottedRectanglesKeepTheirRhythm)
{
	struct Case
	{
		int x, y, width, height;
		PixelSet pixels;
	};
	// A pixel of the outline is set when its column and row offsets add up to an even number. In
	// the 4 by 3 case the corner (3, 2) has sum 5 and stays empty. A height or width of 1 leaves a
	// single dotted line, and the last case is cut after column 611.
	const Case cases[] = {
		{ 0, 0, 4, 3, { { 0, 0 }, { 2, 0 }, { 3, 1 }, { 0, 2 }, { 2, 2 } } },
		{ 0, 0, 5, 1, { { 0, 0 }, { 2, 0 }, { 4, 0 } } },
		{ 10, 10, 3, 3, { { 10, 10 }, { 12, 10 }, { 12, 12 }, { 10, 12 } } },
		{ 10, 10, 1, 4, { { 10, 10 }, { 10, 12 } } },
		{ 605, 0, 10, 2, { { 605, 0 }, { 607, 0 }, { 609, 0 }, { 611, 0 }, { 606, 1 }, { 608, 1 }, { 610, 1 } } },
	};
	for (const Case &c : cases)
	{
		Canvas canvas;
		canvas.Clear();
		canvas.ContrastDottedRect(c.x, c.y, c.width, c.height);
		EXPECT_EQ(ChangedPixels(canvas, 0), c.pixels) << c.x << "," << c.y << " " << c.width << "x" << c.height;
	}
	// Every pixel of a larger outline is touched once and only if its offset sum is even.
	Canvas canvas;
	canvas.Clear();
	canvas.ContrastDottedRect(20, 30, 9, 6);
	for (auto [x, y] : ChangedPixels(canvas, 0))
	{
		EXPECT_EQ((x - 20 + y - 30) % 2, 0);
		EXPECT_TRUE(x == 20 || x == 28 || y == 30 || y == 35);
		EXPECT_EQ(PixelAt(canvas, x, y), 0xC0C0C0u);
	}
	// The 9 by 6 outline has 2 · (9 + 6) - 4 = 26 pixels, and every second one is set.
	EXPECT_EQ(ChangedPixels(canvas, 0).size(), 13u);
}

TEST(CanvasImages, ContrastBitmapNeverRestores)
{
	// Any nonzero byte marks a pixel, so 7 works like 1. At (611, 383) the 7 would land on (612,
	// 384), outside the field.
	const unsigned char mask[] = { 1, 0, 0, 7 };
	Canvas canvas;
	canvas.Clear();
	canvas.ContrastBitmap(mask, 611, 383, 2, 2);
	EXPECT_EQ(ChangedPixels(canvas, 0), (PixelSet{ { 611, 383 } }));
	canvas.ContrastBitmap(mask, 5, 5, 2, 2);
	EXPECT_EQ(PixelAt(canvas, 5, 5), 0xC0C0C0u);
	EXPECT_EQ(PixelAt(canvas, 6, 6), 0xC0C0C0u);
	// Contrast depends on what is already there: black became 0xC0C0C0, and a second pass makes
	// that 0x404040 instead of black again.
	canvas.ContrastBitmap(mask, 5, 5, 2, 2);
	EXPECT_EQ(PixelAt(canvas, 5, 5), 0x404040u);
	canvas.ContrastBitmap(mask, 5, 5, 0, 2);
	canvas.ContrastBitmap(nullptr, 5, 5, 2, 2);
	EXPECT_EQ(PixelAt(canvas, 5, 5), 0x404040u);
}

TEST(CanvasImages, GradientInterpolatesBetweenSortedStops)
{
	uint32_t colours[] = { 0x000000, 0xFFFFFF };
	float positions[] = { 0.0f, 1.0f };
	// Entry i stands for position i / 200 and fractions are dropped: entry 100 is 127.5, stored as
	// 127. The end position 1.0 lies just past the last entry, so 255 is never reached.
	unsigned char *table = Canvas::GenerateGradient(colours, positions, 2, 200);
	ASSERT_NE(table, nullptr);
	EXPECT_EQ(table[0], 0);
	for (int channel = 0; channel < 3; ++channel)
	{
		EXPECT_EQ(table[3 * 1 + channel], 1);
		EXPECT_EQ(table[3 * 100 + channel], 127);
		EXPECT_EQ(table[3 * 199 + channel], 253);
	}
	for (int i = 0; i < 600; ++i)
	{
		EXPECT_LT(table[i], 255);
	}

	uint32_t reversedColours[] = { 0xFFFFFF, 0x000000 };
	float reversedPositions[] = { 1.0f, 0.0f };
	// Unsorted stops are sorted in the caller's own arrays, each colour moving with its position,
	// and then give the same table as before.
	unsigned char *reversed = Canvas::GenerateGradient(reversedColours, reversedPositions, 2, 200);
	ASSERT_NE(reversed, nullptr);
	EXPECT_EQ(reversedPositions[0], 0.0f);
	EXPECT_EQ(reversedColours[0], 0x000000u);
	EXPECT_EQ(reversedColours[1], 0xFFFFFFu);
	EXPECT_TRUE(std::equal(table, table + 600, reversed));
	// The tables belong to the caller and are released with free, not delete.
	std::free(table);
	std::free(reversed);

	// Three stops, red to green to blue: the middle entry is the green stop, channels stay apart.
	uint32_t three[] = { 0xFF0000, 0x0000FF, 0x00FF00 };
	// Sorting puts green between red and blue. Entry 1 is at 0.1, a fifth of the way to green, so
	// red is 204 and green 51.
	float threePositions[] = { 0.0f, 1.0f, 0.5f };
	unsigned char *rainbow = Canvas::GenerateGradient(three, threePositions, 3, 10);
	ASSERT_NE(rainbow, nullptr);
	EXPECT_EQ(three[1], 0x00FF00u);
	const unsigned char expected[10][3] = { { 255, 0, 0 }, { 204, 51, 0 }, { 153, 102, 0 }, { 102, 153, 0 },
		{ 51, 204, 0 }, { 0, 255, 0 }, { 0, 204, 51 }, { 0, 153, 102 }, { 0, 102, 153 }, { 0, 51, 204 } };
	for (int i = 0; i < 10; ++i)
	{
		for (int channel = 0; channel < 3; ++channel)
		{
			EXPECT_NEAR(rainbow[3 * i + channel], expected[i][channel], 1) << i << " " << channel;
		}
	}
	std::free(rainbow);
	// A single stop leaves nothing to interpolate between, and the result is null.
	EXPECT_EQ(Canvas::GenerateGradient(three, threePositions, 1, 10), nullptr);
}
}
