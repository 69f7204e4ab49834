// Pixel arithmetic, PixelBuffer construction and size limit, resizing and block downscaling.
#include "graphics/Pixel.h"
#include "graphics/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// Runs tables of literal inputs through the pixel functions, PixelBuffer, ResamplePixels and
// DownscalePixels and compares exact pixels, sizes or failures. No state passes between the tests,
// so they may run in any order. Ownership differs by source: PixelBuffer keeps its own array,
// ResamplePixels hands back a unique_ptr that is null on failure, and DownscalePixels returns
// memory the caller must release with std::free. Most expected values depend on integer rounding,
// so a change of rounding in the tested code shows up here first.
struct ArithmeticCase
{
	uint32_t old;
	uint32_t colour;
	int alpha;
	uint32_t blended;
	uint32_t added;
};

TEST(PixelArithmetic, BlendAndAddFollowTheShiftByEight)
{
	// Both operations weigh the old channel and shift right by eight, so even alpha 0 darkens: 100
	// * 255 >> 8 is 99, hence 0x64 becomes 0x63. Blending at alpha 255 gives the colour exactly,
	// whereas adding still loses one: 255 * 255 >> 8 is 254. Sums are capped per channel: in the
	// fourth row green is (0x34 + 0xCD) * 255 >> 8 = 255, and blue would be 323 but stays at 255.
	const ArithmeticCase cases[] = {
		{ 0xFFFFFF, 0x000000, 0, 0xFEFEFE, 0xFEFEFE },
		{ 0x646464, 0x000000, 0, 0x636363, 0x636363 },
		{ 0x000000, 0xFFFFFF, 255, 0xFFFFFF, 0xFEFEFE },
		{ 0x123456, 0xABCDEF, 255, 0xABCDEF, 0xBCFFFF },
		{ 0xFFFFFF, 0x000000, 200, 0x363636, 0xFEFEFE },
		{ 0x000000, 0xFF8000, 128, 0x7F4000, 0x7F4000 },
	};
	for (const ArithmeticCase &c : cases)
	{
		int r = PixelRed(c.colour), g = PixelGreen(c.colour), b = PixelBlue(c.colour);
		EXPECT_EQ(BlendedPixel(c.old, r, g, b, c.alpha), c.blended) << std::hex << c.old << " " << c.colour;
		EXPECT_EQ(AddedPixel(c.old, r, g, b, c.alpha), c.added) << std::hex << c.old << " " << c.colour;
	}
}

// The packed form is exact wherever it may be used: every alpha below 255, channels at and between the extremes.
TEST(PixelArithmetic, PackedBlendMatchesTheBlendChannelByChannel)
{
	// The values sit at both ends and around the middle, where a carry or borrow between packed
	// channels would show.
	const int levels[] = { 0, 1, 2, 127, 128, 129, 200, 254, 255 };
	// Alpha 255 is left out because the plain blend returns the colour unchanged there, which the
	// shift cannot reproduce.
	for (int alpha = 0; alpha < 255; ++alpha)
	{
		for (int colour : levels)
		{
			for (int old : levels)
			{
				int r = colour, g = 255 - colour, b = (colour * 7) % 256;
				// The old pixel carries a set top byte, so the two forms must also agree on what
				// becomes of it.
				uint32_t oldPixel = PixelRgb(old, (old * 3) % 256, 255 - old) | 0xFF000000u;
				ASSERT_EQ(PackedBlend(r, g, b, alpha)(oldPixel), BlendedPixel(oldPixel, r, g, b, alpha))
					<< "alpha " << alpha << ", colour " << colour << ", old " << old;
			}
		}
	}
}

TEST(PixelArithmetic, ContrastGreyDependsOnBrightness)
{
	// With the weights 2, 3 and 1, 0x80 in each channel sums to 768 and gets dark grey, while 0x40
	// sums to 384 and gets light grey.
	EXPECT_EQ(ContrastGrey(0x808080), 0x404040u);
	EXPECT_EQ(ContrastGrey(0x404040), 0xC0C0C0u);
	// 2R + 3G + B: exactly 511 is still dark enough for light grey, 512 is not.
	EXPECT_EQ(ContrastGrey(PixelRgb(255, 0, 1)), 0xC0C0C0u);
	EXPECT_EQ(ContrastGrey(PixelRgb(255, 0, 2)), 0x404040u);
	EXPECT_EQ(ContrastGrey(0x000000), 0xC0C0C0u);
	EXPECT_EQ(ContrastGrey(0xFFFFFF), 0x404040u);
}

TEST(PixelBuffer, ConstructionZeroesCopiesAndOwns)
{
	PixelBuffer empty(3, 2);
	ASSERT_EQ(empty.Width(), 3);
	ASSERT_EQ(empty.Height(), 2);
	for (int i = 0; i < 6; ++i)
	{
		EXPECT_EQ(empty.Pixels()[i], 0u);
	}
	std::vector<uint32_t> source = { 1, 2, 3, 4, 5, 6 };
	PixelBuffer copied(source.data(), 3, 2);
	// Changing the source after construction proves that the buffer holds a copy and not the
	// caller's pointer.
	source[0] = 99;
	EXPECT_EQ(copied.Pixels()[0], 1u);
	PixelBuffer deep(copied);
	// The same check for the copy constructor: a write to one buffer must not reach the other, or
	// both would own one array.
	copied.Pixels()[5] = 42;
	EXPECT_EQ(deep.Pixels()[5], 6u);
	EXPECT_NE(deep.Pixels(), copied.Pixels());
}

TEST(PixelBuffer, SizeBeyondTheLimitFailsBeforeAllocating)
{
	// 0x20000000 pixels of four bytes are 2^31 bytes, one more than a signed 32-bit size can hold.
	EXPECT_THROW(PixelBuffer(0x20000000, 1), std::bad_array_new_length);
	// The product is 2^32, which wraps to 0 in 32 bits and would pass a check made after the
	// multiplication.
	EXPECT_THROW(PixelBuffer(65536, 65536), std::bad_array_new_length);
	EXPECT_THROW(PixelBuffer(-1, 5), std::bad_array_new_length);
	// Two negative sides multiply to a harmless-looking 6, so the signs have to be checked before
	// the product.
	EXPECT_THROW(PixelBuffer(-2, -3), std::bad_array_new_length);
	EXPECT_NO_THROW(PixelBuffer(0, 0));
	PixelBuffer small(4, 4);
	// A refused resize must throw before it touches the buffer, so the old size is still there
	// afterwards.
	EXPECT_THROW(small.Resize(0x10000, 0x10000, false, false), std::bad_array_new_length);
	EXPECT_EQ(small.Width(), 4);
	EXPECT_EQ(small.Height(), 4);
}

struct ResizeCase
{
	int width, height;
	int requestedWidth, requestedHeight;
	bool fixedRatio;
	int expectedWidth, expectedHeight;
};

TEST(PixelBuffer, ResizeComputesTheSizeFromTheRequest)
{
	// A side of -1 means it follows from the other: 200x50 at width 100 gets height 50 * 100 / 200
	// = 25. With both sides given, a fixed ratio fits the picture inside the request, so 50x200 in
	// 100x100 becomes 25x100; without it the request is taken literally. Fractions are dropped: 7
	// * 10 / 3 gives 23.
	const ResizeCase cases[] = {
		{ 200, 50, -1, -1, false, 200, 50 },
		{ 200, 50, 100, -1, false, 100, 25 },
		{ 200, 50, -1, 25, false, 100, 25 },
		{ 200, 50, 100, 100, true, 100, 25 },
		{ 50, 200, 100, 100, true, 25, 100 },
		{ 100, 100, 100, 100, true, 100, 100 },
		{ 200, 50, 100, 100, false, 100, 100 },
		{ 200, 50, 100, -1, true, 100, 25 },
		{ 3, 7, 10, -1, false, 10, 23 },
	};
	for (const ResizeCase &c : cases)
	{
		// The size must not depend on the method, so each request runs through both the
		// nearest-pixel and the resampling path.
		for (bool resample : { false, true })
		{
			PixelBuffer buffer(c.width, c.height);
			buffer.Resize(c.requestedWidth, c.requestedHeight, resample, c.fixedRatio);
			EXPECT_EQ(buffer.Width(), c.expectedWidth) << c.width << "x" << c.height << " to " << c.requestedWidth
													   << "x" << c.requestedHeight << " resample " << resample;
			EXPECT_EQ(buffer.Height(), c.expectedHeight) << c.width << "x" << c.height << " to " << c.requestedWidth
														 << "x" << c.requestedHeight << " resample " << resample;
		}
	}
}

TEST(PixelBuffer, ScaleKeepsTheRatio)
{
	PixelBuffer buffer(200, 50);
	buffer.Scale(0.5f, false);
	EXPECT_EQ(buffer.Width(), 100);
	EXPECT_EQ(buffer.Height(), 25);
}

TEST(PixelBuffer, NearestEnlargementRepeatsAndReductionKeepsEvenPixels)
{
	const uint32_t source[] = { 1, 2, 3, 4, 5, 6 };
	PixelBuffer enlarged(source, 3, 2);
	enlarged.Resize(6, 4, false, false);
	for (int y = 0; y < 4; ++y)
	{
		for (int x = 0; x < 6; ++x)
		{
			// Doubling maps each target pixel to the source at half its coordinates: (5, 3) reads
			// source[1 * 3 + 2], which is 6.
			EXPECT_EQ(enlarged.Pixels()[y * 6 + x], source[(y / 2) * 3 + x / 2]) << x << "," << y;
		}
	}
	std::vector<uint32_t> large(8 * 4);
	for (size_t i = 0; i < large.size(); ++i)
	{
		large[i] = uint32_t(i);
	}
	PixelBuffer reduced(large.data(), 8, 4);
	reduced.Resize(4, 2, false, false);
	for (int y = 0; y < 2; ++y)
	{
		for (int x = 0; x < 4; ++x)
		{
			// Halving picks pixels and does not average them: target (3, 1) is large[2 * 8 + 6],
			// which is 22.
			EXPECT_EQ(reduced.Pixels()[y * 4 + x], large[(2 * y) * 8 + 2 * x]);
		}
	}
}

TEST(PixelBuffer, NearestOfAnEmptySourceIsBlackAndZeroSizeIsEmpty)
{
	PixelBuffer buffer(0, 5);
	// There is no source pixel to pick from, so the new pixels must be zeroed and nothing read.
	buffer.Resize(4, 4, false, false);
	ASSERT_EQ(buffer.Width(), 4);
	for (int i = 0; i < 16; ++i)
	{
		EXPECT_EQ(buffer.Pixels()[i], 0u);
	}
	PixelBuffer other(3, 3);
	other.Resize(0, 3, false, false);
	EXPECT_EQ(other.Width(), 0);
	EXPECT_EQ(other.Height(), 3);
}

TEST(PixelBuffer, FailedResampleKeepsTheOldBuffer)
{
	const uint32_t source[] = { 0x102030, 0x405060 };
	PixelBuffer buffer(source, 2, 1);
	// Without resampling a zero width gives an empty buffer; with it, ResamplePixels returns null
	// and Resize has to keep the old pixels and size.
	buffer.Resize(0, 5, true, false);
	ASSERT_EQ(buffer.Width(), 2);
	ASSERT_EQ(buffer.Height(), 1);
	EXPECT_EQ(buffer.Pixels()[1], 0x405060u);
	EXPECT_EQ(ResamplePixels(source, 2, 1, 0, 5), nullptr);
	EXPECT_EQ(ResamplePixels(source, 2, 1, 5, 0), nullptr);
	EXPECT_EQ(ResamplePixels(source, 0, 1, 5, 5), nullptr);
}

TEST(PixelBuffer, ResampledConstantImageStaysConstant)
{
	for (uint32_t colour : { 0x000000u, 0xFFFFFFu, 0x3C8AE1u })
	{
		std::vector<uint32_t> source(40 * 30, colour);
		// The three sizes shrink, enlarge and collapse to one pixel; exact equality means that the
		// conversion to floating point and back must not lose a step.
		for (auto [width, height] : { std::pair{ 13, 7 }, std::pair{ 80, 90 }, std::pair{ 1, 1 } })
		{
			std::unique_ptr<uint32_t[]> result = ResamplePixels(source.data(), 40, 30, width, height);
			ASSERT_NE(result, nullptr);
			for (int i = 0; i < width * height; ++i)
			{
				ASSERT_EQ(result[i], colour) << width << "x" << height << " at " << i;
			}
		}
	}
}

TEST(PixelBuffer, ResamplingAveragesFineDetailAndKeepsChannelsApart)
{
	// A one-pixel checkerboard of red and blue shrinks to an even purple with no green.
	std::vector<uint32_t> source(64 * 64);
	for (int y = 0; y < 64; ++y)
	{
		for (int x = 0; x < 64; ++x)
		{
			source[y * 64 + x] = (x + y) % 2 ? 0xFF0000 : 0x0000FF;
		}
	}
	std::unique_ptr<uint32_t[]> result = ResamplePixels(source.data(), 64, 64, 16, 16);
	ASSERT_NE(result, nullptr);
	for (int i = 0; i < 16 * 16; ++i)
	{
		// A target pixel covers 4x4 source pixels, half of them red, so the mean is 127.5; the
		// tolerance leaves room for the filter's uneven weights.
		EXPECT_NEAR(PixelRed(result[i]), 128, 3) << i;
		EXPECT_NEAR(PixelBlue(result[i]), 128, 3) << i;
		EXPECT_EQ(PixelGreen(result[i]), 0) << i;
		EXPECT_EQ(result[i] >> 24, 0u);
	}
}

TEST(DownscalePixels, MeansOfNonBlackPixelsRoundUp)
{
	struct Case
	{
		uint32_t block[4];
		uint32_t expected;
	};
	// Black pixels are left out of the mean, so one red among three blacks stays full red.
	// Fractions round up: 0x10 and 0x11 average 16.5 and give 0x11, and 1, 2, 2 average 5 / 3 and
	// give 2.
	const Case cases[] = {
		{ { 0xFF0000, 0, 0, 0 }, 0xFF0000 },
		{ { 0x000010, 0x000011, 0, 0 }, 0x000011 },
		{ { 0, 0, 0, 0 }, 0 },
		{ { 0x102030, 0x102030, 0x102030, 0x102030 }, 0x102030 },
		{ { 0x000001, 0x000002, 0x000002, 0 }, 0x000002 },
	};
	for (const Case &c : cases)
	{
		int width = 0, height = 0;
		uint32_t *result = DownscalePixels(c.block, 2, 2, width, height, 2);
		ASSERT_NE(result, nullptr);
		EXPECT_EQ(width, 1);
		EXPECT_EQ(height, 1);
		EXPECT_EQ(result[0], c.expected) << std::hex << c.block[0] << " " << c.block[1];
		std::free(result);
	}
}

TEST(DownscalePixels, PartialBlocksCountAndBadFactorsFail)
{
	// At factor 2 a 3x3 picture gives 2x2, because the last column and row form blocks of their
	// own. Green at (2, 0) therefore lands in result[1] and red at (0, 2) in result[2].
	const uint32_t source[] = { 0x0000FF, 0x000000, 0x00FF00, 0x000000, 0x000000, 0x000000, 0xFF0000, 0, 0 };
	int width = 0, height = 0;
	uint32_t *result = DownscalePixels(source, 3, 3, width, height, 2);
	ASSERT_NE(result, nullptr);
	EXPECT_EQ(width, 2);
	EXPECT_EQ(height, 2);
	EXPECT_EQ(result[0], 0x0000FFu);
	EXPECT_EQ(result[1], 0x00FF00u);
	EXPECT_EQ(result[2], 0xFF0000u);
	EXPECT_EQ(result[3], 0u);
	std::free(result);
	EXPECT_EQ(DownscalePixels(source, 3, 3, width, height, 0), nullptr);
	// The width was 2 after the call above, so 0 shows that the failing call resets it.
	EXPECT_EQ(width, 0);
	EXPECT_EQ(DownscalePixels(source, -3, 3, width, height, 2), nullptr);
}
}
