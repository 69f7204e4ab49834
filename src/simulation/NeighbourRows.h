// The eight neighbours of a pixel read from the position map as three rows of four entries, and the counts of
// them that the particle loop takes, found from the rows without putting the entries in any order.
#pragma once

#include <cstdint>

#include <emmintrin.h>

#include "simulation/Element.h"
#include "simulation/SimulationConfig.h"

// The rows above, of and below pixel (x, y), each from column x - 1 to x + 2. The neighbours are the first three
// entries of the outer rows and the first and third of the own row.
struct NeighbourRows
{
	__m128i above;
	__m128i own;
	__m128i below;
};

// The entry of pixel (x, y), found in 32 bits, where the offset of a pixel fits, which spares widening x and y.
// Every look at the map near a particle takes it this way, so that the compiler finds the offset once for all.
inline const uint32_t* MapEntry(PositionMapRows pmap, int x, int y)
{
	uint32_t byteOffset = uint32_t(y) * uint32_t(sizeof(uint32_t[XRES])) + uint32_t(x) * uint32_t(sizeof(uint32_t));
	return reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(pmap) + byteOffset);
}

// x + 2 still lies inside the row.
inline NeighbourRows ReadNeighbourRows(PositionMapRows pmap, int x, int y)
{
	const uint32_t* left = MapEntry(pmap, x, y) - 1;
	auto row = [left](int dy) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + dy * XRES)); };
	return {row(-1), row(0), row(1)};
}

// The sum of the four lanes.
inline int SumOfLanes(__m128i lanes)
{
	__m128i pairs = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
	return _mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1))));
}

// How many neighbours hold no particle of element t, empty pixels included; t is never 0. Each row is masked to
// the types of its neighbours and to 0 elsewhere, which is never t, so the entries that are no neighbours never
// match; each match is -1.
inline int OtherNeighbours(const NeighbourRows& rows, int t)
{
	const __m128i outerTypes = _mm_set_epi32(0, PMAPMASK, PMAPMASK, PMAPMASK);
	const __m128i ownTypes = _mm_set_epi32(0, PMAPMASK, 0, PMAPMASK);
	const __m128i element = _mm_set1_epi32(t);
	__m128i above = _mm_cmpeq_epi32(_mm_and_si128(rows.above, outerTypes), element);
	__m128i own = _mm_cmpeq_epi32(_mm_and_si128(rows.own, ownTypes), element);
	__m128i below = _mm_cmpeq_epi32(_mm_and_si128(rows.below, outerTypes), element);
	return 8 + SumOfLanes(_mm_add_epi32(_mm_add_epi32(above, below), own));
}

// How many neighbours are empty pixels. The entries that are no neighbours are made nonzero, so that they never
// match; each match is -1.
inline int EmptyNeighbours(const NeighbourRows& rows)
{
	const __m128i outerOthers = _mm_set_epi32(1, 0, 0, 0);
	const __m128i ownOthers = _mm_set_epi32(1, 0, 1, 0);
	const __m128i empty = _mm_setzero_si128();
	__m128i above = _mm_cmpeq_epi32(_mm_or_si128(rows.above, outerOthers), empty);
	__m128i own = _mm_cmpeq_epi32(_mm_or_si128(rows.own, ownOthers), empty);
	__m128i below = _mm_cmpeq_epi32(_mm_or_si128(rows.below, outerOthers), empty);
	return -SumOfLanes(_mm_add_epi32(_mm_add_epi32(above, below), own));
}
