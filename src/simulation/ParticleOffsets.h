// The particles of four position-map entries at once: their offsets in the particle array, made in one vector.
#pragma once

#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

#include "simulation/Particle.h"
#include "simulation/SimulationConfig.h"

// A particle is seven 8-byte words long, so seven times its index is an offset in words that the load itself
// scales by 8: the four are computed at once and no multiplication is left for each access.
constexpr int PARTICLE_WORD = 8;
static_assert(sizeof(Particle) == 7 * PARTICLE_WORD);

inline __m128i ParticleWordOffsets(__m128i entries)
{
	__m128i index = _mm_srli_epi32(entries, PMAPBITS);
	return _mm_sub_epi32(_mm_slli_epi32(index, 3), index);
}

// The particle at an offset that ParticleWordOffsets made.
inline Particle& ParticleAtWords(Particle* parts, uint32_t wordOffset)
{
	return *reinterpret_cast<Particle*>(reinterpret_cast<char*>(parts) + size_t(wordOffset) * PARTICLE_WORD);
}

inline const Particle& ParticleAtWords(const Particle* parts, uint32_t wordOffset)
{
	return *reinterpret_cast<const Particle*>(reinterpret_cast<const char*>(parts) + size_t(wordOffset) * PARTICLE_WORD);
}
