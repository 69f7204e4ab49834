// A run of glows along one row of pixels, added eight pixels at a time in AVX2's lanes.
#include "graphics/RendererGlowRun.h"

#include "graphics/PixelQuads.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/WindowSize.h"

#include <algorithm>
#include <immintrin.h>
#include <utility>

namespace renderer
{
namespace
{
constexpr int LANES = 8;

// How far the ring reaches left and right of its glow on row dy; the row is whole from −reach to reach, its centre
// aside.
constexpr int RowReach(int dy)
{
	int reach = GLOW_RING_REACH;
	while (!InGlowRing(reach, dy))
	{
		--reach;
	}
	return reach;
}

constexpr bool RowsAreWhole()
{
	for (int dy = -GLOW_RING_REACH; dy <= GLOW_RING_REACH; ++dy)
	{
		for (int dx = -GLOW_RING_REACH - 1; dx <= GLOW_RING_REACH + 1; ++dx)
		{
			bool inReach = dx >= -RowReach(dy) && dx <= RowReach(dy) && (dx || dy);
			if (InGlowRing(dx, dy) != inReach)
			{
				return false;
			}
		}
	}
	return true;
}
static_assert(RowsAreWhole(), "each row of the ring is one span of pixels");

// The rows that the cross reaches besides the ring: its centre's and the two beside it.
enum RowKind
{
	RING_ROW,
	BESIDE_ROW,
	CENTRE_ROW,
};

// The top bytes that the adds of a row clear: lane j of the load at entry 8 − n is cleared where j < n.
constexpr uint32_t rowTops[2 * LANES] = { 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu,
	0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
	0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };

__attribute__((target("avx2"))) __m256i LoadWords(const uint32_t *words)
{
	return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(words));
}

// The adds of eight glows' step, one to each lane, from their entries in the step's words.
__attribute__((target("avx2"))) __m256i AddStep(__m256i pixels, const uint32_t *quotients, const uint32_t *remainders)
{
	return pixelquads::AddBytesWide(pixels, LoadWords(quotients), LoadWords(remainders));
}
}

GlowRun::GlowRun()
{
	for (Words &words : steps)
	{
		std::fill(std::begin(words.quotient), std::end(words.quotient), 0u);
		std::fill(std::begin(words.remainder), std::end(words.remainder), 0xFFFFFFFFu);
	}
}

void GlowRun::Start(int x, int y)
{
	count = 0;
	left = x;
	row = y;
}

namespace
{
// Lane j of the load at entry 8 − n (n in 0..8) is all ones where j < n.
constexpr uint32_t firstLanes[2 * LANES] = { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
	0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0, 0, 0 };

// pixelquads::AddBytes's words for eight colours (pixel words) at eight alphas (0..255) in 32-bit lanes: each
// channel times its alpha in a 16-bit lane, blue and red of a pixel in one pair of lanes, green and the top byte
// (0) in another; the quotients by 256 and the remainders, the remainder's top byte 255. Lanes outside valid get
// the words that change nothing.
__attribute__((target("avx2"))) void StoreWords(uint32_t *quotients, uint32_t *remainders, __m256i colours,
	__m256i alphas, __m256i valid)
{
	const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
	__m256i alphaPairs = _mm256_or_si256(alphas, _mm256_slli_epi32(alphas, 16));
	__m256i blueAndRed = _mm256_mullo_epi16(_mm256_and_si256(colours, lowBytes), alphaPairs);
	__m256i green = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(colours, 8), lowBytes), alphaPairs);
	__m256i quotient = _mm256_or_si256(_mm256_srli_epi16(blueAndRed, 8),
		_mm256_and_si256(green, _mm256_set1_epi32(int(0xFF00FF00u))));
	__m256i remainder = _mm256_or_si256(_mm256_and_si256(blueAndRed, lowBytes), _mm256_slli_epi16(green, 8));
	remainder = _mm256_or_si256(remainder, _mm256_set1_epi32(int(0xFF000000u)));
	_mm256_storeu_si256(reinterpret_cast<__m256i *>(quotients), _mm256_and_si256(quotient, valid));
	_mm256_storeu_si256(reinterpret_cast<__m256i *>(remainders),
		_mm256_or_si256(remainder, _mm256_xor_si256(valid, _mm256_set1_epi32(-1))));
}
}

__attribute__((target("avx2"))) void GlowRun::FillEntries()
{
	for (int place = 0; place < count + TAIL; place += LANES)
	{
		int entry = PAD + place;
		__m256i valid = LoadWords(firstLanes + LANES - std::clamp(count - place, 0, LANES));
		__m256i colour = LoadWords(colours + place);
		__m256i alpha = LoadWords(alphas + place);
		// SplitGlowAlpha in each lane.
		__m256i centre = _mm256_srli_epi32(_mm256_mullo_epi32(alpha, _mm256_set1_epi32(64 * 197380)), 24);
		__m256i side = _mm256_srli_epi32(_mm256_mullo_epi32(alpha, _mm256_set1_epi32(32 * 197380)), 24);
		__m256i ring = _mm256_srli_epi32(_mm256_mullo_epi32(alpha, _mm256_set1_epi32(1286)), 16);
		StoreWords(steps[ADDED].quotient + entry, steps[ADDED].remainder + entry, colour,
			LoadWords(addedAlphas + place), valid);
		StoreWords(steps[CENTRE].quotient + entry, steps[CENTRE].remainder + entry, colour, centre, valid);
		StoreWords(steps[SIDE].quotient + entry, steps[SIDE].remainder + entry, colour, side, valid);
		StoreWords(steps[RING].quotient + entry, steps[RING].remainder + entry, colour, ring, valid);
		// Without an added pixel the entry changes nothing; an add at alpha 0 would.
		__m256i *addedRemainder = reinterpret_cast<__m256i *>(steps[ADDED].remainder + entry);
		__m256i unchanging = _mm256_and_si256(LoadWords(unadded + place), valid);
		_mm256_storeu_si256(addedRemainder, _mm256_or_si256(_mm256_loadu_si256(addedRemainder), unchanging));
	}
}

namespace
{
// One row of a run: the pixels from REACH left of its first glow to REACH right of its last, width of them, from
// line. Lane j of a load from the row's pixel start holds pixel start + j, which lies dx right of the run's glow
// start + j − REACH − dx; the steps go from dx = REACH down to −REACH, so that each pixel takes its glows' adds in
// their order, each glow's in the order of its steps.
template<int REACH, RowKind KIND>
__attribute__((target("avx2"))) void DrawRow(uint32_t *line, int width, const uint32_t *const (&quotients)[4],
	const uint32_t *const (&remainders)[4], int pad)
{
	for (int start = 0; start < width; start += LANES)
	{
		__m256i pixels = LoadWords(line + start);
#pragma GCC unroll 11
		for (int dx = REACH; dx >= -REACH; --dx)
		{
			int entry = start - REACH - dx + pad;
			bool centre = KIND == CENTRE_ROW && dx == 0;
			if (centre)
			{
				pixels = AddStep(pixels, quotients[0] + entry, remainders[0] + entry);
				pixels = AddStep(pixels, quotients[1] + entry, remainders[1] + entry);
				continue;
			}
			if ((KIND == CENTRE_ROW && (dx == 1 || dx == -1)) || (KIND == BESIDE_ROW && dx == 0))
			{
				pixels = AddStep(pixels, quotients[2] + entry, remainders[2] + entry);
			}
			pixels = AddStep(pixels, quotients[3] + entry, remainders[3] + entry);
		}
		__m256i tops = LoadWords(rowTops + LANES - std::min(LANES, width - start));
		_mm256_storeu_si256(reinterpret_cast<__m256i *>(line + start), _mm256_and_si256(pixels, tops));
	}
}

template<int DY>
void DrawRowAt(uint32_t *centre, int row, int count, const uint32_t *const (&quotients)[4],
	const uint32_t *const (&remainders)[4], int pad)
{
	if (row + DY < 0)
	{
		return;
	}
	constexpr int REACH = RowReach(DY);
	constexpr RowKind KIND = DY == 0 ? CENTRE_ROW : DY == 1 || DY == -1 ? BESIDE_ROW : RING_ROW;
	DrawRow<REACH, KIND>(centre + DY * WINDOWW - REACH, count + 2 * REACH, quotients, remainders, pad);
}

template<int... ROW>
void DrawRows(std::integer_sequence<int, ROW...>, uint32_t *centre, int row, int count,
	const uint32_t *const (&quotients)[4], const uint32_t *const (&remainders)[4], int pad)
{
	(DrawRowAt<ROW - GLOW_RING_REACH>(centre, row, count, quotients, remainders, pad), ...);
}
}

void GlowRun::Draw(uint32_t *pixels)
{
	static_assert(STEP_COUNT == 4 && ADDED == 0 && CENTRE == 1 && SIDE == 2 && RING == 3);
	const uint32_t *const quotients[4] = { steps[ADDED].quotient, steps[CENTRE].quotient, steps[SIDE].quotient,
		steps[RING].quotient };
	const uint32_t *const remainders[4] = { steps[ADDED].remainder, steps[CENTRE].remainder, steps[SIDE].remainder,
		steps[RING].remainder };
	FillEntries();
	DrawRows(std::make_integer_sequence<int, 2 * GLOW_RING_REACH + 1>(), pixels + row * WINDOWW + left, row, count,
		quotients, remainders, PAD);
	count = 0;
}
}
