// A cheap look at the position map in the five-by-five square around a pixel, for elements whose full scan
// of the square only acts on a few kinds of neighbour: when none of them lies there, the scan can be skipped.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <emmintrin.h>

#include "simulation/Element.h"
#include "simulation/NeighbourRows.h"
#include "simulation/ParticleOffsets.h"
#include "simulation/SimulationConfig.h"

namespace neighbourhood
{
// The square of radius 2 around (x, y), the own pixel included, as seven vectors of four position-map entries:
// each row's first four columns, then the last column's first four rows, then the last row's last four columns.
// The last column is taken from the four entries of each row that end in it, so that no entry is read alone.
// x - 2 and x + 2 lie inside the row. Always inlined, as seven vectors handed back through memory would cost more
// than reading them.
struct SquareOfTwo
{
	__m128i lanes[7];
};

[[gnu::always_inline]] inline SquareOfTwo ReadSquareOfTwo(PositionMapRows pmap, int x, int y)
{
	SquareOfTwo square;
	__m128i ending[5];
	const uint32_t* centre = MapEntry(pmap, x, y);
	for (int row = 0; row < 5; row++)
	{
		const uint32_t* first = centre + (row - 2) * XRES - 2;
		square.lanes[row] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
		ending[row] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 1));
	}
	__m128i upper = _mm_unpackhi_epi32(ending[0], ending[1]);
	__m128i lower = _mm_unpackhi_epi32(ending[2], ending[3]);
	square.lanes[5] = _mm_unpackhi_epi64(upper, lower);
	square.lanes[6] = ending[4];
	return square;
}

// Whether test, which takes four position-map entries and gives a mask of lanes, finds a lane in the square of
// radius 2 around (x, y), the own pixel included; it meets some pixels twice. x - 2 and x + 2 lie inside the row.
template<typename Test>
bool AnyLaneOfTheSquareOfTwo(PositionMapRows pmap, int x, int y, Test test)
{
	SquareOfTwo square = ReadSquareOfTwo(pmap, x, y);
	__m128i found = _mm_setzero_si128();
	for (const __m128i& entries : square.lanes)
	{
		found = _mm_or_si128(found, test(entries));
	}
	return _mm_movemask_epi8(found);
}

// The element numbers of the square of radius 2, eight to a vector in 16-bit lanes, which hold PMAPBITS bits: the
// square's seven vectors of entries packed in pairs, the last one with itself.
struct TypesOfTheSquareOfTwo
{
	__m128i lanes[4];
};

[[gnu::always_inline]] inline TypesOfTheSquareOfTwo ReadTypesOfTheSquareOfTwo(PositionMapRows pmap, int x, int y)
{
	static_assert(PMAPBITS < 16);
	SquareOfTwo square = ReadSquareOfTwo(pmap, x, y);
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	auto types = [&](int k) { return _mm_and_si128(square.lanes[k], typeMask); };
	TypesOfTheSquareOfTwo typesOfTheSquare;
	for (int pair = 0; pair < 3; pair++)
	{
		typesOfTheSquare.lanes[pair] = _mm_packs_epi32(types(2 * pair), types(2 * pair + 1));
	}
	typesOfTheSquare.lanes[3] = _mm_packs_epi32(types(6), types(6));
	return typesOfTheSquare;
}

// Whether a particle of one of the types lies in the square of radius 2 around (x, y). The own pixel is looked at
// too, which only ever sends a doubtful square to the full scan. Always inlined, so that the types are the caller's
// constants and their loop unrolls.
[[gnu::always_inline]] inline bool AnyTypeInSquareOfTwo(
	PositionMapRows pmap, int x, int y, std::initializer_list<int> types)
{
	TypesOfTheSquareOfTwo square = ReadTypesOfTheSquareOfTwo(pmap, x, y);
	__m128i found = _mm_setzero_si128();
	for (int t : types)
	{
		const __m128i type = _mm_set1_epi16(int16_t(t));
		for (const __m128i& lanes : square.lanes)
		{
			found = _mm_or_si128(found, _mm_cmpeq_epi16(lanes, type));
		}
	}
	return _mm_movemask_epi8(found);
}

// One integer field of the particles of four position-map entries; an empty entry gives slot 0's.
template<int32_t Particle::*field>
__m128i FieldOfFour(const Particle* parts, __m128i entries)
{
	alignas(16) uint32_t offsets[4];
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets), ParticleWordOffsets(entries));
	auto value = [&](int k) { return ParticleAtWords(parts, offsets[k]).*field; };
	return _mm_set_epi32(value(3), value(2), value(1), value(0));
}

inline __m128i LivesOfFour(const Particle* parts, __m128i entries)
{
	return FieldOfFour<&Particle::life>(parts, entries);
}

inline __m128i TypesOfFour(const Particle* parts, __m128i entries)
{
	return FieldOfFour<&Particle::type>(parts, entries);
}

// Whether test, which takes the column and row of four pixels of a row and gives a mask of lanes, finds a lane in
// the box from (firstX, firstY) to (lastX, lastY), which is at least four pixels wide: each row four pixels at a
// time, and its last four once more where the width is no multiple of four.
template<typename Test>
bool AnyLaneOfTheBox(int firstX, int firstY, int lastX, int lastY, Test test)
{
	__m128i found = _mm_setzero_si128();
	for (int y = firstY; y <= lastY; y++)
	{
		int x = firstX;
		for (; x + 3 <= lastX; x += 4)
		{
			found = _mm_or_si128(found, test(x, y));
		}
		if (x <= lastX)
		{
			found = _mm_or_si128(found, test(lastX - 3, y));
		}
	}
	return _mm_movemask_epi8(found);
}

// Whether a particle of one of the types lies in the square of radius 1 around (x, y), the own pixel included: each
// row's four entries from x - 1, of which the last lies outside the square. x + 2 lies inside the row.
inline bool AnyTypeInSquareOfOne(PositionMapRows pmap, int x, int y, std::initializer_list<int> types)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i found = _mm_setzero_si128();
	for (int ry = -1; ry <= 1; ry++)
	{
		__m128i entries =
			_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pmap[y + ry] + x - 1)), typeMask);
		for (int t : types)
		{
			found = _mm_or_si128(found, _mm_cmpeq_epi32(entries, _mm_set1_epi32(t)));
		}
	}
	constexpr int SQUARE_LANES = 0x0FFF;
	return _mm_movemask_epi8(found) & SQUARE_LANES;
}
}
