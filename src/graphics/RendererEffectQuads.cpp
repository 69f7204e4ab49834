// The blur and the glow ring in pixel lanes: tables of pairs and quads built from the effects' own offsets and alphas.
#include "graphics/RendererEffectQuads.h"

#include "graphics/PixelQuads.h"
#include "graphics/WindowSize.h"

#include <algorithm>
#include <vector>

namespace renderer
{
namespace
{
constexpr int BLUR_PASSES = 2;

// Two neighbouring pixels of a row of the blur, each blended up to BLUR_PASSES times: per pass and pixel the
// alpha, 0 where the pixel has no blend left.
struct BlurPair
{
	int dx, dy;
	int passes;
	int alpha[BLUR_PASSES][2];
};

// The most pairs the rows of the blur split into: each row from its leftmost pixel, two pixels a pair.
constexpr int BLUR_PAIR_COUNT = 16;

constexpr std::array<BlurPair, BLUR_PAIR_COUNT> BuildBlurPairs()
{
	std::array<BlurPair, BLUR_PAIR_COUNT> pairs{};
	int count = 0;
	for (int dy = -BLUR_REACH; dy <= BLUR_REACH; ++dy)
	{
		int width = BLUR_REACH - (dy < 0 ? -dy : dy);
		for (int start = -width; start <= width; start += 2)
		{
			BlurPair &pair = pairs[count++];
			pair.dx = start;
			pair.dy = dy;
			for (int pixel = 0; pixel < 2; ++pixel)
			{
				int passes = 0;
				for (const BlurStep &step : blurSteps)
				{
					if (step.dx == start + pixel && step.dy == dy)
					{
						pair.alpha[passes++][pixel] = step.alpha;
					}
				}
				pair.passes = std::max(pair.passes, passes);
			}
		}
	}
	return pairs;
}

constexpr std::array<BlurPair, BLUR_PAIR_COUNT> blurPairs = BuildBlurPairs();
static_assert(blurPairs.back().passes == 1, "every pair of the blur is filled");

// The keep factors of pixelquads::Blend for a pass of a pair: 255 − alpha on a blended pixel's colour lanes and 0
// on its top byte, 256 on every lane of a pixel that the pass leaves alone.
__m128i KeepLanes(int firstAlpha, int secondAlpha)
{
	short first = short(firstAlpha ? 255 - firstAlpha : 256), firstTop = short(firstAlpha ? 0 : 256);
	short second = short(secondAlpha ? 255 - secondAlpha : 256), secondTop = short(secondAlpha ? 0 : 256);
	return _mm_set_epi16(secondTop, second, second, second, firstTop, first, first, first);
}

// Four pixels of a row of the glow ring: the lanes and bytes of the pixels in the ring.
struct RingQuad
{
	int offset;
	alignas(16) uint16_t touched[2][8];
	alignas(16) uint32_t keptBytes[4];
};

__m128i Vector(const uint16_t (&lanes)[8])
{
	return _mm_load_si128(reinterpret_cast<const __m128i *>(lanes));
}

std::vector<RingQuad> BuildRingQuads()
{
	std::vector<RingQuad> quads;
	for (int dy = -GLOW_RING_REACH; dy <= GLOW_RING_REACH; ++dy)
	{
		int first = -GLOW_RING_REACH, last = GLOW_RING_REACH;
		while (!InGlowRing(first, dy) && first < 0)
		{
			++first;
		}
		while (!InGlowRing(last, dy) && last > 0)
		{
			--last;
		}
		for (int start = first; start <= last; start += 4)
		{
			RingQuad quad{};
			quad.offset = dy * WINDOWW + start;
			for (int pixel = 0; pixel < 4; ++pixel)
			{
				bool inRing = InGlowRing(start + pixel, dy);
				for (int channel = 0; channel < 3; ++channel)
				{
					quad.touched[pixel / 2][(pixel % 2) * 4 + channel] = inRing ? 0xFFFF : 0;
				}
				quad.keptBytes[pixel] = inRing ? 0x00FFFFFFu : 0xFFFFFFFFu;
			}
			quads.push_back(quad);
		}
	}
	return quads;
}
}

void BlurInLanes(uint32_t *centre, int r, int g, int b)
{
	const __m128i colour = pixelquads::ColourLanes(r, g, b);
	// The colour times each alpha of the blur, in both pixels' lanes: entry alpha / 10.
	const __m128i colourTimesAlpha[] = { _mm_setzero_si128(), _mm_mullo_epi16(colour, _mm_set1_epi16(10)),
		_mm_mullo_epi16(colour, _mm_set1_epi16(20)), _mm_mullo_epi16(colour, _mm_set1_epi16(30)) };
#pragma GCC unroll 16
	for (const BlurPair &pair : blurPairs)
	{
		uint32_t *pixels = centre + pair.dy * WINDOWW + pair.dx;
		__m128i lanes = pixelquads::LoadPair(pixels);
#pragma GCC unroll 2
		for (int pass = 0; pass < pair.passes; ++pass)
		{
			const int(&alpha)[2] = pair.alpha[pass];
			__m128i products = _mm_unpacklo_epi64(colourTimesAlpha[alpha[0] / 10], colourTimesAlpha[alpha[1] / 10]);
			lanes = pixelquads::Blend(lanes, products, KeepLanes(alpha[0], alpha[1]));
		}
		pixelquads::StorePair(pixels, lanes);
	}
}

void AddGlowRing(uint32_t *centre, int r, int g, int b, int alpha)
{
	static const std::vector<RingQuad> quads = BuildRingQuads();
	const __m128i colourTimesAlpha =
		_mm_mullo_epi16(pixelquads::ColourLanes(r, g, b), _mm_set1_epi16(short(alpha)));
	for (const RingQuad &quad : quads)
	{
		uint32_t *pixels = centre + quad.offset;
		pixelquads::Lanes lanes = pixelquads::Load(pixels);
		lanes.low = pixelquads::Add(lanes.low, colourTimesAlpha, Vector(quad.touched[0]));
		lanes.high = pixelquads::Add(lanes.high, colourTimesAlpha, Vector(quad.touched[1]));
		pixelquads::Store(pixels, lanes, _mm_load_si128(reinterpret_cast<const __m128i *>(quad.keptBytes)));
	}
}
}
