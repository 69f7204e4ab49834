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
