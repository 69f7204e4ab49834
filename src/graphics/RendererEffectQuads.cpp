// The blur and the glow ring in pixel lanes: tables of pairs and quads built from the effects' own offsets and alphas.
#include "graphics/RendererEffectQuads.h"

#include "graphics/Pixel.h"
#include "graphics/PixelQuads.h"
#include "graphics/WindowSize.h"

#include <algorithm>
#include <atomic>
#include <immintrin.h>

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

// The leftmost pixel of the ring's row dy; the row is symmetric, so its rightmost is the negation.
constexpr int RingRowStart(int dy)
{
	int first = -GLOW_RING_REACH;
	while (!InGlowRing(first, dy))
	{
		++first;
	}
	return first;
}

// Four pixels of a row of the glow ring: the colour bytes of the pixels in the ring, and the bytes that stay once
// they are added (all but the top bytes of the ring's pixels, which AddedPixel leaves 0).
struct RingQuad
{
	int dx, dy;
	uint32_t touchedBytes[4];
	uint32_t keptBytes[4];
};

// The most quads the rows of the ring split into: each row from its leftmost pixel, four pixels a quad.
constexpr int RING_QUAD_COUNT = 29;

constexpr std::array<RingQuad, RING_QUAD_COUNT> BuildRingQuads()
{
	std::array<RingQuad, RING_QUAD_COUNT> quads{};
	int count = 0;
	for (int dy = -GLOW_RING_REACH; dy <= GLOW_RING_REACH; ++dy)
	{
		int first = RingRowStart(dy);
		for (int start = first; start <= -first; start += 4)
		{
			RingQuad &quad = quads[count++];
			quad.dx = start;
			quad.dy = dy;
			for (int pixel = 0; pixel < 4; ++pixel)
			{
				bool inRing = InGlowRing(start + pixel, dy);
				quad.touchedBytes[pixel] = inRing ? 0x00FFFFFFu : 0;
				quad.keptBytes[pixel] = inRing ? 0x00FFFFFFu : 0xFFFFFFFFu;
			}
		}
	}
	return quads;
}

constexpr std::array<RingQuad, RING_QUAD_COUNT> ringQuads = BuildRingQuads();
static_assert(ringQuads.back().dy == GLOW_RING_REACH, "every quad of the ring is filled");

// The ring's rows in spans of eight pixels, or four for a row's last three pixels or fewer: what RingQuad is for four,
// with the cross folded in: all ones on the pixels of the cross's centre and sides in the span, which take their
// adds before the ring's, and the kept bytes clearing their top bytes too.
struct RingSpan
{
	int dx, dy;
	bool eight;
	bool crossed;
	uint32_t touchedBytes[8];
	uint32_t keptBytes[8];
	uint32_t centreWords[8];
	uint32_t sideWords[8];
};

constexpr int RING_SPAN_COUNT = 18;

constexpr std::array<RingSpan, RING_SPAN_COUNT> BuildRingSpans()
{
	std::array<RingSpan, RING_SPAN_COUNT> spans{};
	int count = 0;
	for (int dy = -GLOW_RING_REACH; dy <= GLOW_RING_REACH; ++dy)
	{
		int first = RingRowStart(dy);
		for (int start = first; start <= -first;)
		{
			RingSpan &span = spans[count++];
			span.dx = start;
			span.dy = dy;
			span.eight = -first - start + 1 > 4;
			int width = span.eight ? 8 : 4;
			for (int pixel = 0; pixel < 8; ++pixel)
			{
				int dx = start + pixel;
				bool inSpan = pixel < width && dx <= -first;
				bool inRing = inSpan && InGlowRing(dx, dy);
				bool isCentre = inSpan && !dx && !dy;
				bool isSide = inSpan && (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) == 1;
				span.crossed = span.crossed || isCentre || isSide;
				span.touchedBytes[pixel] = inRing ? 0x00FFFFFFu : 0;
				span.keptBytes[pixel] = inRing || isCentre ? 0x00FFFFFFu : 0xFFFFFFFFu;
				span.centreWords[pixel] = isCentre ? 0xFFFFFFFFu : 0;
				span.sideWords[pixel] = isSide ? 0xFFFFFFFFu : 0;
			}
			start += width;
		}
	}
	return spans;
}

constexpr std::array<RingSpan, RING_SPAN_COUNT> ringSpans = BuildRingSpans();
static_assert(ringSpans.back().dy == GLOW_RING_REACH, "every span of the ring is filled");

constexpr bool SpansHoldTheCross()
{
	int centres = 0, sides = 0;
	for (const RingSpan &span : ringSpans)
	{
		for (int pixel = 0; pixel < 8; ++pixel)
		{
			centres += span.centreWords[pixel] != 0;
			sides += span.sideWords[pixel] != 0;
		}
	}
	for (const RingSpan &span : ringSpans)
	{
		if (span.crossed && !span.eight)
		{
			return false;
		}
	}
	return centres == 1 && sides == 4;
}
static_assert(SpansHoldTheCross(), "the spans of eight pixels hold every pixel of the cross");

__m128i Bytes(const uint32_t (&bytes)[4])
{
	return _mm_set_epi32(int(bytes[3]), int(bytes[2]), int(bytes[1]), int(bytes[0]));
}

// The colour times an alpha, channel by channel, split for pixelquads::AddBytes into the pixel words of the
// quotients by 256 and of the remainders; the remainder's top byte 255, so that the top byte stays as it was.
struct ByteProducts
{
	int quotient, remainder;
};

ByteProducts Products(int r, int g, int b, int alpha)
{
	uint32_t red = uint32_t(r * alpha), green = uint32_t(g * alpha), blue = uint32_t(b * alpha);
	return { int(PixelRgb(red >> 8, green >> 8, blue >> 8)),
		int(PixelRgb(red & 0xFF, green & 0xFF, blue & 0xFF) | 0xFF000000u) };
}

// AddedPixel of one pixel, its top byte cleared.
void AddOne(uint32_t &pixel, const ByteProducts &products)
{
	__m128i added = pixelquads::AddBytes(_mm_cvtsi32_si128(int(pixel)), _mm_cvtsi32_si128(products.quotient),
		_mm_cvtsi32_si128(products.remainder));
	pixel = uint32_t(_mm_cvtsi128_si32(added)) & 0x00FFFFFFu;
}

// AddGlowCross and AddGlowRing eight pixels at a time: the same byte arithmetic on the same pixels, the cross's adds
// of a pixel before the ring's.
__attribute__((target("avx2"))) void AddGlowWide(uint32_t *centre, const ByteProducts &middle, const ByteProducts &side,
	const ByteProducts &ring)
{
	const __m256i all = _mm256_set1_epi32(-1);
	const __m256i quotient = _mm256_set1_epi32(ring.quotient);
	const __m256i remainder = _mm256_set1_epi32(ring.remainder);
	const __m256i middleQuotient = _mm256_set1_epi32(middle.quotient);
	const __m256i middleRemainder = _mm256_set1_epi32(middle.remainder);
	const __m256i sideQuotient = _mm256_set1_epi32(side.quotient);
	const __m256i sideRemainder = _mm256_set1_epi32(side.remainder);
#pragma GCC unroll 18
	for (const RingSpan &span : ringSpans)
	{
		uint32_t *pixels = centre + span.dy * WINDOWW + span.dx;
		__m256i touched = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(span.touchedBytes));
		__m256i kept = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(span.keptBytes));
		__m256i quotients = _mm256_and_si256(quotient, touched);
		__m256i remainders = _mm256_or_si256(remainder, _mm256_xor_si256(touched, all));
		if (span.eight)
		{
			__m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels));
			if (span.crossed)
			{
				__m256i centreWords = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(span.centreWords));
				__m256i sideWords = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(span.sideWords));
				__m256i crossQuotients = _mm256_or_si256(_mm256_and_si256(middleQuotient, centreWords),
					_mm256_and_si256(sideQuotient, sideWords));
				__m256i crossRemainders = _mm256_or_si256(_mm256_and_si256(middleRemainder, centreWords),
					_mm256_and_si256(sideRemainder, sideWords));
				crossRemainders = _mm256_or_si256(crossRemainders,
					_mm256_xor_si256(_mm256_or_si256(centreWords, sideWords), all));
				old = pixelquads::AddBytesWide(old, crossQuotients, crossRemainders);
			}
			_mm256_storeu_si256(reinterpret_cast<__m256i *>(pixels),
				_mm256_and_si256(pixelquads::AddBytesWide(old, quotients, remainders), kept));
			continue;
		}
		__m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
		__m128i added = pixelquads::AddBytes(old, _mm256_castsi256_si128(quotients), _mm256_castsi256_si128(remainders));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), _mm_and_si128(added, _mm256_castsi256_si128(kept)));
	}
}

// AddedPixel of the centre and of its four sides.
void AddGlowCross(uint32_t *centre, const ByteProducts &middle, const ByteProducts &side)
{
	// The row through the centre: left side, centre, right side and one pixel left alone.
	__m128i quotient = _mm_set_epi32(0, side.quotient, middle.quotient, side.quotient);
	__m128i remainder = _mm_set_epi32(-1, side.remainder, middle.remainder, side.remainder);
	uint32_t *row = centre - 1;
	__m128i added = pixelquads::AddBytes(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row)), quotient, remainder);
	_mm_storeu_si128(reinterpret_cast<__m128i *>(row),
		_mm_and_si128(added, _mm_set_epi32(-1, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF)));
	AddOne(centre[WINDOWW], side);
	AddOne(centre[-WINDOWW], side);
}

// AddedPixel of every pixel of the glow ring around centre, four pixels at a time.
void AddGlowRing(uint32_t *centre, const ByteProducts &products)
{
	const __m128i quotient = _mm_set1_epi32(products.quotient);
	const __m128i remainder = _mm_set1_epi32(products.remainder);
#pragma GCC unroll 29
	for (const RingQuad &quad : ringQuads)
	{
		uint32_t *pixels = centre + quad.dy * WINDOWW + quad.dx;
		__m128i touched = Bytes(quad.touchedBytes);
		__m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
		__m128i added = pixelquads::AddBytes(old, _mm_and_si128(quotient, touched),
			_mm_or_si128(remainder, _mm_xor_si128(touched, _mm_set1_epi32(-1))));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), _mm_and_si128(added, Bytes(quad.keptBytes)));
	}
}

std::atomic<bool> wideLanesAllowed{ true };
}

bool HasWideIntegerLanes()
{
	// Asked once; an instance made before the C++ runtime's own start-up code has run still gets the right answer.
	static const bool wide = [] {
		__builtin_cpu_init();
		return __builtin_cpu_supports("avx2") != 0;
	}();
	return wide && wideLanesAllowed.load(std::memory_order_relaxed);
}

void AllowWideIntegerLanes(bool allowed)
{
	wideLanesAllowed.store(allowed, std::memory_order_relaxed);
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

void BlendNeighboursInLanes(uint32_t *centre, int r, int g, int b, int sideAlpha, int cornerAlpha)
{
	const __m128i colour = pixelquads::ColourLanes(r, g, b);
	const __m128i side = _mm_mullo_epi16(colour, _mm_set1_epi16(short(sideAlpha)));
	const __m128i corner = _mm_mullo_epi16(colour, _mm_set1_epi16(short(cornerAlpha)));
	const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
	const __m128i sideKeep = _mm_and_si128(_mm_set1_epi16(short(255 - sideAlpha)), colourLanes);
	const __m128i cornerKeep = _mm_and_si128(_mm_set1_epi16(short(255 - cornerAlpha)), colourLanes);
	const __m128i untouched = _mm_set1_epi16(256);
	const __m128i zero = _mm_setzero_si128();
	// Each row from its left neighbour, four pixels: above and below corner, side, corner and one pixel left
	// alone; through the centre side, the centre itself left alone, side, one pixel left alone.
	const __m128i outerLow = _mm_unpacklo_epi64(corner, side);
	const __m128i outerLowKeep = _mm_unpacklo_epi64(cornerKeep, sideKeep);
	const __m128i outerHigh = _mm_unpacklo_epi64(corner, zero);
	const __m128i outerHighKeep = _mm_unpacklo_epi64(cornerKeep, untouched);
	const __m128i middle = _mm_unpacklo_epi64(side, zero);
	const __m128i middleKeep = _mm_unpacklo_epi64(sideKeep, untouched);
	for (int dy : { -1, 0, 1 })
	{
		uint32_t *pixels = centre + dy * WINDOWW - 1;
		pixelquads::Lanes lanes = pixelquads::Load(pixels);
		if (dy)
		{
			lanes.low = pixelquads::Blend(lanes.low, outerLow, outerLowKeep);
			lanes.high = pixelquads::Blend(lanes.high, outerHigh, outerHighKeep);
		}
		else
		{
			lanes.low = pixelquads::Blend(lanes.low, middle, middleKeep);
			lanes.high = pixelquads::Blend(lanes.high, middle, middleKeep);
		}
		pixelquads::Store(pixels, lanes);
	}
}

void AddInLanes(uint32_t &pixel, int r, int g, int b, int alpha)
{
	AddOne(pixel, Products(r, g, b, alpha));
}

void AddGlow(uint32_t *centre, int r, int g, int b, GlowAlphas alphas)
{
	ByteProducts middle = Products(r, g, b, alphas.centre), side = Products(r, g, b, alphas.side),
				 ring = Products(r, g, b, alphas.ring);
	if (HasWideIntegerLanes())
	{
		AddGlowWide(centre, middle, side, ring);
		return;
	}
	AddGlowCross(centre, middle, side);
	AddGlowRing(centre, ring);
}
}
