// The bitmap brush: copying the file's image, padding even sides, resampling to other radii, bad arguments.
#include "MaskText.h"

#include "gui/game/BitmapBrush.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using Rows = std::vector<std::string>;

std::vector<unsigned char> Image(const Rows &rows, unsigned char setValue = 255)
{
	std::vector<unsigned char> bytes;
	for (const std::string &row : rows)
	{
		for (char pixel : row)
		{
			bytes.push_back(pixel == '#' ? setValue : 0);
		}
	}
	return bytes;
}

TEST(BitmapBrush, EvenSideGetsAnEmptyLastRowAndColumn)
{
	const BitmapBrush brush(std::vector<unsigned char>(256, 255), ui::Point(16, 16));
	EXPECT_EQ(brush.GetRadius().X, 8);
	EXPECT_EQ(brush.GetRadius().Y, 8);
	ASSERT_EQ(brush.GetSize().X, 17);
	ASSERT_EQ(brush.GetSize().Y, 17);
	const Rows rows = BitmapRows(brush);
	for (int32_t y = 0; y < 16; ++y)
	{
		EXPECT_EQ(rows[y], std::string(16, '#') + ".");
	}
	EXPECT_EQ(rows[16], std::string(17, '.'));
}

TEST(BitmapBrush, OddSideIsCopiedWithItsWeights)
{
	const std::vector<unsigned char> bytes = {0, 200, 127, 128, 255, 100, 129, 0, 64};
	const BitmapBrush brush(bytes, ui::Point(3, 3));
	EXPECT_EQ(brush.GetRadius().X, 1);
	EXPECT_EQ(brush.GetRadius().Y, 1);
	const std::vector<unsigned char> expected = {0, 200, 0, 128, 255, 0, 129, 0, 0};
	const auto bitmap = brush.GetBitmap();
	EXPECT_EQ(std::vector<unsigned char>(bitmap.begin(), bitmap.end()), expected);
}

struct SinglePixelCase
{
	unsigned char value;
	bool set;
};

TEST(BitmapBrush, OnePixelImage)
{
	for (const SinglePixelCase &pixel : {SinglePixelCase{200, true}, SinglePixelCase{100, false}})
	{
		SCOPED_TRACE(static_cast<int>(pixel.value));
		const BitmapBrush brush({pixel.value}, ui::Point(1, 1));
		EXPECT_EQ(brush.GetRadius().X, 0);
		EXPECT_EQ(brush.GetRadius().Y, 0);
		ASSERT_EQ(brush.GetBitmap().size(), 1u);
		EXPECT_EQ(brush.GetBitmap()[0] != 0, pixel.set);
	}
}

TEST(BitmapBrush, NonSquareImageKeepsItsShape)
{
	const BitmapBrush brush(Image({"#.#", "###"}), ui::Point(3, 2));
	EXPECT_EQ(brush.GetRadius().X, 1);
	EXPECT_EQ(brush.GetRadius().Y, 1);
	EXPECT_EQ(BitmapRows(brush), (Rows{"#.#", "###", "..."}));
	EXPECT_EQ(OutlineRows(brush), (Rows{"#.#", "###", "..."}));
}

struct ResampleCase
{
	const char *name;
	ui::Point radius;
	Rows bitmap;
};

// A 3 x 3 image with only its centre set. Worked by hand: with sx = sy = 3 / size, a pixel's value is
// 255 times the weights of the centre along both axes; it is set above 128. Growing to size 7 the centre's
// weight in column 2 is 6/7 and in column 3 is 5/7, so the blob lands right of and below the middle;
// shrinking to size 5 only pixel (2, 2) reaches 0.8 * 0.8 * 255.
const ResampleCase resampleCases[] = {
	{"grown to radius 3", ui::Point(3, 3),
		{".......", ".......", "..##...", "..##...", ".......", ".......", "......."}},
	{"shrunk to radius 2", ui::Point(2, 2), {".....", ".....", "..#..", ".....", "....."}},
	{"stretched to radius 3 x 1", ui::Point(3, 1), {".......", "..##...", "......."}},
	{"back at its own radius", ui::Point(1, 1), {"...", ".#.", "..."}},
};

TEST(BitmapBrush, ResamplesBilinearlyFromTheSourceImage)
{
	BitmapBrush brush(Image({"...", ".#.", "..."}), ui::Point(3, 3));
	for (const ResampleCase &resample : resampleCases)
	{
		SCOPED_TRACE(resample.name);
		brush.SetRadius(resample.radius);
		EXPECT_EQ(BitmapRows(brush), resample.bitmap);
	}
}

TEST(BitmapBrush, ResampledValueMustExceed128)
{
	// Every pixel of 128 is a brush pixel at the image's own size, but interpolating between equal samples
	// gives exactly 128, which is not above 128.
	BitmapBrush brush(std::vector<unsigned char>(9, 128), ui::Point(3, 3));
	EXPECT_EQ(BitmapRows(brush), (Rows{"###", "###", "###"}));
	brush.SetRadius(ui::Point(2, 2));
	EXPECT_EQ(BitmapRows(brush), (Rows{".....", ".....", ".....", ".....", "....."}));
	brush.SetRadius(ui::Point(1, 1));
	EXPECT_EQ(BitmapRows(brush), (Rows{"###", "###", "###"}));
}

TEST(BitmapBrush, ShrinkingAndGrowingBackRestoresTheBitmap)
{
	std::vector<unsigned char> bytes(256, 0);
	for (int32_t y = 0; y < 16; ++y)
	{
		for (int32_t x = 0; x < 16; ++x)
		{
			bytes[x + y * 16] = (x - 7) * (x - 7) + (y - 9) * (y - 9) < 40 ? 220 : 30;
		}
	}
	BitmapBrush brush(bytes, ui::Point(16, 16));
	const Rows original = BitmapRows(brush);
	const Rows originalOutline = OutlineRows(brush);
	brush.SetRadius(ui::Point(4, 4));
	EXPECT_EQ(brush.GetSize().X, 9);
	EXPECT_NE(BitmapRows(brush).size(), original.size());
	brush.SetRadius(ui::Point(8, 8));
	EXPECT_EQ(BitmapRows(brush), original);
	EXPECT_EQ(OutlineRows(brush), originalOutline);
}

TEST(BitmapBrush, BadArgumentsAreRefused)
{
	const std::vector<unsigned char> nine(9, 255);
	EXPECT_THROW((void)BitmapBrush(nine, ui::Point(-1, 3)), std::invalid_argument);
	EXPECT_THROW((void)BitmapBrush(nine, ui::Point(3, -1)), std::invalid_argument);
	EXPECT_THROW((void)BitmapBrush(nine, ui::Point(4, 3)), std::invalid_argument);
	EXPECT_THROW((void)BitmapBrush(nine, ui::Point(INT32_MAX, 0)), std::invalid_argument);
}
}
