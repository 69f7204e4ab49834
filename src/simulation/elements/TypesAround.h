// A cheap look at the position map's types in the five-by-five square around a pixel, for elements whose full scan
// of the square only acts on a few kinds of neighbour: when none of them lies there, the scan can be skipped.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <emmintrin.h>

#include "simulation/Element.h"
#include "simulation/SimulationConfig.h"

namespace neighbourhood
{
// Whether a particle of one of the types lies in the square of radius 2 around (x, y). The own pixel is looked at
// too, which only ever sends a doubtful square to the full scan. x - 2 and x + 2 lie inside the row.
inline bool AnyTypeInSquareOfTwo(PositionMapRows pmap, int x, int y, std::initializer_list<int> types)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i found = _mm_setzero_si128();
	for (int ry = -2; ry <= 2; ry++)
	{
		const uint32_t* row = pmap[y + ry];
		// Two overlapping runs of four entries cover the square's five columns.
		for (int first : {x - 2, x - 1})
		{
			__m128i entries = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first)), typeMask);
			for (int t : types)
			{
				found = _mm_or_si128(found, _mm_cmpeq_epi32(entries, _mm_set1_epi32(t)));
			}
		}
	}
	return _mm_movemask_epi8(found);
}
}
