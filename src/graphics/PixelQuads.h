// Runs of two or four neighbouring pixels blended or added in SSE2 16-bit lanes, each lane exactly as BlendChannel and
// AddChannel of Pixel.h work one channel.
#pragma once

#include <cstdint>
#include <immintrin.h>

namespace pixelquads
{
// A quad as two registers of eight lanes: pixels 0 and 1 in low, 2 and 3 in high, each pixel as the lanes
// blue, green, red and its top byte.
struct Lanes
{
	__m128i low, high;
};

inline Lanes Load(const uint32_t *pixels)
{
	__m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
	__m128i zero = _mm_setzero_si128();
	return { _mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero) };
}

// Lanes above 255 become 255: the minimum of AddChannel.
inline void Store(uint32_t *pixels, Lanes lanes)
{
	_mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), _mm_packus_epi16(lanes.low, lanes.high));
}

// The same with the bytes outside keptBytes cleared: the top bytes of added pixels, which AddedPixel leaves 0.
inline void Store(uint32_t *pixels, Lanes lanes, __m128i keptBytes)
{
	_mm_storeu_si128(reinterpret_cast<__m128i *>(pixels),
		_mm_and_si128(_mm_packus_epi16(lanes.low, lanes.high), keptBytes));
}

// Two neighbouring pixels in the eight lanes of one register.
inline __m128i LoadPair(const uint32_t *pixels)
{
	return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(pixels)), _mm_setzero_si128());
}

inline void StorePair(uint32_t *pixels, __m128i lanes)
{
	_mm_storel_epi64(reinterpret_cast<__m128i *>(pixels), _mm_packus_epi16(lanes, lanes));
}

// AddChannel on bytes, for one alpha over all lanes: with t = colour · alpha = 256 q + r (q and r per channel),
// (old · 255 + t) >> 8 = old + q − 1 where old > r, else old + q; the saturating add takes the minimum with 255.
// A lane with quotient 0 and remainder 255 stays as it was.
inline __m128i AddBytes(__m128i old, __m128i quotient, __m128i remainder)
{
	__m128i notAbove = _mm_cmpeq_epi8(_mm_subs_epu8(old, remainder), _mm_setzero_si128());
	__m128i borrow = _mm_andnot_si128(notAbove, _mm_set1_epi8(1));
	return _mm_adds_epu8(_mm_sub_epi8(old, borrow), quotient);
}

// AddBytes in AVX2's 256-bit lanes, eight pixels at a time.
__attribute__((target("avx2"))) inline __m256i AddBytesWide(__m256i old, __m256i quotient, __m256i remainder)
{
	__m256i notAbove = _mm256_cmpeq_epi8(_mm256_subs_epu8(old, remainder), _mm256_setzero_si256());
	__m256i borrow = _mm256_andnot_si256(notAbove, _mm256_set1_epi8(1));
	return _mm256_adds_epu8(_mm256_sub_epi8(old, borrow), quotient);
}

// A colour (channels 0..255) in the lanes of two pixels, top-byte lanes 0.
inline __m128i ColourLanes(int red, int green, int blue)
{
	return _mm_set_epi16(0, short(red), short(green), short(blue), 0, short(red), short(green), short(blue));
}

// (colourTimesAlpha + old · keep) >> 8 in each lane. With keep = 255 − alpha and colourTimesAlpha = colour · alpha
// this is BlendChannel (alpha below 255, so that the sum fits in 16 bits); keep 256 with colourTimesAlpha 0 leaves
// a lane as it was, keep 0 with colourTimesAlpha 0 clears it.
inline __m128i Blend(__m128i old, __m128i colourTimesAlpha, __m128i keep)
{
	return _mm_srli_epi16(_mm_add_epi16(colourTimesAlpha, _mm_mullo_epi16(old, keep)), 8);
}

// AddChannel in each lane of touched, before the minimum that Store applies: with t = colour · alpha (at most
// 255 · 255), (old · 255 + t) >> 8 = old − 1 + ((t − old + 256) >> 8), whose shifted term lies in 1..65281. A lane
// outside touched gets 256 there and stays as it was.
inline __m128i Add(__m128i old, __m128i colourTimesAlpha, __m128i touched)
{
	__m128i shifted = _mm_add_epi16(_mm_and_si128(_mm_sub_epi16(colourTimesAlpha, old), touched), _mm_set1_epi16(256));
	return _mm_sub_epi16(_mm_add_epi16(old, _mm_srli_epi16(shifted, 8)), _mm_set1_epi16(1));
}

// Add with every lane touched, for callers that clear the lanes they do not mean to change (top bytes) on Store:
// a lane with colourTimesAlpha 0 comes out as old or old − 1 there.
inline __m128i AddEvery(__m128i old, __m128i colourTimesAlpha)
{
	__m128i shifted = _mm_add_epi16(_mm_sub_epi16(colourTimesAlpha, old), _mm_set1_epi16(256));
	return _mm_sub_epi16(_mm_add_epi16(old, _mm_srli_epi16(shifted, 8)), _mm_set1_epi16(1));
}
}
