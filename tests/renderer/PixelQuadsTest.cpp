// The lane arithmetic of the renderer's quads and pairs against the channel arithmetic of Pixel.h, over every
// colour, old value and alpha that the passes give them.
#include "graphics/Pixel.h"
#include "graphics/PixelQuads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace
{
// Eight lanes that hold the old values old .. old + 7 (old a multiple of 8 below 256).
__m128i OldLanes(int old)
{
	// _mm_set_epi16 takes the highest lane first, so the reversed order puts old + i in lane i.
	return _mm_set_epi16(short(old + 7), short(old + 6), short(old + 5), short(old + 4), short(old + 3),
		short(old + 2), short(old + 1), short(old));
}

int Lane(__m128i lanes, int lane)
{
	// _mm_store_si128 needs a 16-byte aligned target. Reading the lanes as unsigned keeps values
	// from 32768 up from turning negative.
	alignas(16) uint16_t values[8];
	_mm_store_si128(reinterpret_cast<__m128i *>(values), lanes);
	return values[lane];
}

// Alpha stops at 254, where keep is still 1. The loops cover every colour and old value, and
// ASSERT ends the test at the first mismatch instead of reporting millions.
TEST(PixelQuads, BlendMatchesBlendChannelBelowAlpha255)
{
	for (int alpha = 0; alpha < 255; ++alpha)
	{
		for (int colour = 0; colour < 256; ++colour)
		{
			// The largest product here, 255 · 254 = 64770, does not fit a signed short; the cast
			// keeps its 16 bits, which are meant as an unsigned value.
			__m128i products = _mm_set1_epi16(short(colour * alpha));
			__m128i keep = _mm_set1_epi16(short(255 - alpha));
			for (int old = 0; old < 256; old += 8)
			{
				__m128i blended = pixelquads::Blend(OldLanes(old), products, keep);
				for (int lane = 0; lane < 8; ++lane)
				{
					ASSERT_EQ(Lane(blended, lane), BlendChannel(colour, old + lane, alpha))
						<< colour << " over " << old + lane << " at " << alpha;
				}
			}
		}
	}
}

TEST(PixelQuads, AddMatchesAddChannelOnceStored)
{
	// All bits set marks a lane as touched; a zero mask leaves it alone, as the last test shows.
	const __m128i touched = _mm_set1_epi16(-1);
	for (int alpha = 0; alpha < 256; ++alpha)
	{
		for (int colour = 0; colour < 256; ++colour)
		{
			__m128i products = _mm_set1_epi16(short(colour * alpha));
			for (int old = 0; old < 256; old += 8)
			{
				__m128i added = pixelquads::Add(OldLanes(old), products, touched);
				for (int lane = 0; lane < 8; ++lane)
				{
					// A lane may hold a sum above 255, so the limit that storing to a byte brings
					// is applied before comparing.
					ASSERT_EQ(std::min(255, Lane(added, lane)), AddChannel(colour, old + lane, alpha))
						<< colour << " onto " << old + lane << " at " << alpha;
				}
			}
		}
	}
}

TEST(PixelQuads, AddBytesMatchesAddChannel)
{
	for (int alpha = 0; alpha < 256; ++alpha)
	{
		for (int colour = 0; colour < 256; ++colour)
		{
			// The 16-bit product does not fit a byte lane and is passed as two halves: 200 · 100 =
			// 20000 becomes quotient 78 and remainder 32, as 78 · 256 + 32 = 20000.
			int product = colour * alpha;
			__m128i quotient = _mm_set1_epi8(char(product >> 8));
			__m128i remainder = _mm_set1_epi8(char(product & 0xFF));
			for (int old = 0; old < 256; old += 16)
			{
				alignas(16) uint8_t values[16];
				for (int lane = 0; lane < 16; ++lane)
				{
					values[lane] = uint8_t(old + lane);
				}
				__m128i added = pixelquads::AddBytes(_mm_load_si128(reinterpret_cast<const __m128i *>(values)),
					quotient, remainder);
				_mm_store_si128(reinterpret_cast<__m128i *>(values), added);
				for (int lane = 0; lane < 16; ++lane)
				{
					ASSERT_EQ(values[lane], AddChannel(colour, old + lane, alpha))
						<< colour << " onto " << old + lane << " at " << alpha;
				}
			}
		}
	}
}

// The lanes and bytes that the passes mark as left alone come out as they went in.
TEST(PixelQuads, UntouchedLanesStayAsTheyWere)
{
	for (int old = 0; old < 256; old += 8)
	{
		__m128i lanes = OldLanes(old);
		// Untouched means a different input for each function: a product of 0 with a keep of 256
		// for Blend, a zero mask for Add even with the largest product, and quotient 0 with
		// remainder 0xFF for AddBytes.
		__m128i blended = pixelquads::Blend(lanes, _mm_setzero_si128(), _mm_set1_epi16(256));
		__m128i added = pixelquads::Add(lanes, _mm_set1_epi16(short(255 * 255)), _mm_setzero_si128());
		// Packing the lanes with themselves fills 16 bytes; nothing saturates because the values
		// stay below 256.
		__m128i bytes = _mm_packus_epi16(lanes, lanes);
		__m128i addedBytes = pixelquads::AddBytes(bytes, _mm_setzero_si128(), _mm_set1_epi8(char(0xFF)));
		for (int lane = 0; lane < 8; ++lane)
		{
			EXPECT_EQ(Lane(blended, lane), old + lane);
			EXPECT_EQ(Lane(added, lane), old + lane);
		}
		EXPECT_EQ(_mm_movemask_epi8(_mm_cmpeq_epi8(addedBytes, bytes)), 0xFFFF);
	}
}
}
