// The kinds of particle in the five-by-five square around a pixel, each looked at once: for scans whose every
// neighbour's action depends on nothing but its type (and the scanning particle), one look per kind shows
// whether the full scan can do anything.
#pragma once

#include <bit>
#include <cstdint>

#include <emmintrin.h>

#include "simulation/Element.h"
#include "simulation/SimulationConfig.h"

namespace neighbourhood
{
// Whether every pixel of the square of radius 2 around (x, y), the own pixel included, is empty or holds a particle
// of element t (never 0). Amid a cloud of one kind this settles a scan of the square with one comparison a row,
// where AnyKindInSquareOfTwo would first gather the entries; x - 2 and x + 2 lie inside the row.
inline bool OnlyKindInSquareOfTwo(PositionMapRows pmap, int x, int y, int t)
{
	static_assert(PMAPMASK <= INT16_MAX, "element numbers fit in 16 bits");
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i kind = _mm_set1_epi16(int16_t(t));
	__m128i fitting = _mm_set1_epi32(-1);
	for (int ry = -2; ry <= 2; ry++)
	{
		// Two overlapping runs of four entries cover the row's five columns, compared as one run of eight in 16 bits.
		// Packing saturates, so an entry packs to 0 just when it is 0: a particle of element 0 is no empty pixel.
		const uint32_t* row = pmap[y + ry] + x - 2;
		__m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
		__m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 1));
		__m128i entries = _mm_packs_epi32(left, right);
		__m128i types = _mm_packs_epi32(_mm_and_si128(left, typeMask), _mm_and_si128(right, typeMask));
		__m128i fits = _mm_or_si128(_mm_cmpeq_epi16(types, kind), _mm_cmpeq_epi16(entries, _mm_setzero_si128()));
		fitting = _mm_and_si128(fitting, fits);
	}
	return _mm_movemask_epi8(fitting) == 0xFFFF;
}

// Whether test passes for the type of a particle in the square of radius 2 around (x, y), the own pixel included.
// Test meets each type that lies there once, in no fixed order, so a square of a few kinds costs a few calls
// however many particles it holds. Empty pixels are skipped; x - 2 and x + 2 lie inside the row.
template<typename Test>
bool AnyKindInSquareOfTwo(PositionMapRows pmap, int x, int y, Test test)
{
	constexpr int VECTORS = 7;
	// Each row's first four columns, then the last column's first four rows, then its last pixel four times.
	alignas(16) uint32_t entries[VECTORS * 4];
	for (int ry = -2; ry <= 2; ry++)
	{
		__m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pmap[y + ry] + x - 2));
		_mm_store_si128(reinterpret_cast<__m128i*>(entries + 4 * (ry + 2)), row);
	}
	int last = x + 2;
	for (int ry = -2; ry <= 1; ry++)
	{
		entries[22 + ry] = pmap[y + ry][last];
	}
	for (int lane = 24; lane < VECTORS * 4; lane++)
	{
		entries[lane] = pmap[y + 2][last];
	}
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i types[VECTORS];
	uint32_t open = 0;
	for (int k = 0; k < VECTORS; k++)
	{
		__m128i vector = _mm_load_si128(reinterpret_cast<const __m128i*>(entries + 4 * k));
		types[k] = _mm_and_si128(vector, typeMask);
		int empty = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(vector, _mm_setzero_si128())));
		open |= uint32_t(~empty & 0xF) << (4 * k);
	}
	while (open)
	{
		int t = PmapType(entries[std::countr_zero(open)]);
		if (test(t))
		{
			return true;
		}
		const __m128i kind = _mm_set1_epi32(t);
		for (int k = 0; k < VECTORS; k++)
		{
			uint32_t lanes = uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(types[k], kind))));
			open &= ~(lanes << (4 * k));
		}
	}
	return false;
}
}
