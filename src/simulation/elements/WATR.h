// WATR's update and the reactions that salt water and steam share with it.
#pragma once

#include <emmintrin.h>

#include "simulation/Element.h"
#include "simulation/NeighbourRows.h"
#include "simulation/ParticleOffsets.h"

class Element_WATR
{
public:
	// Salt dissolving, the rubidium reaction and fire quenching; 1 only when the water removed itself.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// True when the water is among water or air without fire, where update does nothing and draws nothing; inline,
	// so that the particle loop can take it in and call update only when it says no.
	static bool isQuiet(const Particle* parts, PositionMapRows pmap, int x, int y);

	// Puts out FIRE particle n (one not made by the rubidium reaction); true when particle i was used up
	// doing so and is gone.
	static bool quenchFire(Simulation* sim, int i, int n);
	// With chance 1/100 particle i, at (x, y), flares up into the rubidium reaction's FIRE (life 4,
	// ctype WATR), which water does not put out.
	static void rubidiumFlare(Simulation* sim, int i, int x, int y);
	// Whether neighbour n is a FIRE that water and salt water put out.
	static bool isQuenchableFire(const Simulation* sim, int n);
};

// The looks at water's neighbours that isQuiet and the rest of update share.
namespace water
{
inline int TypeAt(const Particle* parts, uint32_t wordOffset)
{
	return ParticleAtWords(parts, wordOffset).type;
}

// All ones in word k when the particle of neighbour k is FIRE, told by the low 16 bits of its type: a larger
// type that shares them only makes a needless yes.
inline __m128i NeighbourParticlesFire(const Particle* parts, const NeighbourRows& rows)
{
	alignas(16) uint32_t offsets[3][4];
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets[0]), ParticleWordOffsets(rows.above));
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets[1]), ParticleWordOffsets(rows.own));
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets[2]), ParticleWordOffsets(rows.below));
	__m128i types = _mm_cvtsi32_si128(TypeAt(parts, offsets[0][0]));
	types = _mm_insert_epi16(types, TypeAt(parts, offsets[0][1]), 1);
	types = _mm_insert_epi16(types, TypeAt(parts, offsets[0][2]), 2);
	types = _mm_insert_epi16(types, TypeAt(parts, offsets[1][0]), 3);
	types = _mm_insert_epi16(types, TypeAt(parts, offsets[1][2]), 4);
	types = _mm_insert_epi16(types, TypeAt(parts, offsets[2][0]), 5);
	types = _mm_insert_epi16(types, TypeAt(parts, offsets[2][1]), 6);
	types = _mm_insert_epi16(types, TypeAt(parts, offsets[2][2]), 7);
	return _mm_cmpeq_epi16(types, _mm_set1_epi16(PT_FIRE));
}

// Adding 0x7F7F with saturation to a 16-bit word sets its bit 7 or bit 15 exactly when the word is not zero.
inline bool AnyBitSet(__m128i words)
{
	return _mm_movemask_epi8(_mm_adds_epu16(words, _mm_set1_epi16(0x7F7F)));
}
}

// One test that takes in the own pixel and column x + 2 as well (they are water or empty there too).
inline bool Element_WATR::isQuiet(const Particle* parts, PositionMapRows pmap, int x, int y)
{
	// A map type is WATR or empty exactly when it has no bit but WATR's single one, so the three rows can be
	// tested together.
	static_assert((PT_WATR & (PT_WATR - 1)) == 0);
	const __m128i otherTypeBits = _mm_set1_epi32(PMAPMASK & ~PT_WATR);
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	__m128i otherTypes = _mm_and_si128(_mm_or_si128(_mm_or_si128(rows.above, rows.own), rows.below), otherTypeBits);
	__m128i stirred = _mm_or_si128(otherTypes, water::NeighbourParticlesFire(parts, rows));
	return !water::AnyBitSet(stirred);
}
