// The levelling of stored units between neighbouring particles that mercury and heavy water share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/RandomGenerator.h"
#include "simulation/Element.h"

namespace units
{
constexpr int LEVELLING_TRIES = 4;
constexpr int LEVELLING_RADIUS = 2;

// Counts from saves and scripts may hold any value, so sums and differences of two are taken in 64 bits and
// brought back into the stored range.
inline int32_t Saturated(int64_t value)
{
	return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Four tries at a random pixel within two of (x, y): a particle of element t there that holds fewer units than
// self, the particle at (x, y), gets half the difference, or the one unit of a difference of one. count names the
// field that holds the units.
inline void Level(Particle& self, int32_t Particle::*count, int t, int x, int y, Particle* parts, PositionMapRows pmap,
	RandomGenerator& random)
{
	int32_t& own = self.*count;
	for (int k = 0; k < LEVELLING_TRIES; k++)
	{
		int rx = random.Between(-LEVELLING_RADIUS, LEVELLING_RADIUS);
		int ry = random.Between(-LEVELLING_RADIUS, LEVELLING_RADIUS);
		if (!rx && !ry)
		{
			continue;
		}
		uint32_t entry = pmap[y + ry][x + rx];
		if (PmapType(entry) != t)
		{
			continue;
		}
		int32_t& theirs = parts[PmapIndex(entry)].*count;
		if (own <= std::max(theirs, 0))
		{
			continue;
		}
		int64_t difference = int64_t(own) - theirs;
		int64_t moved = difference == 1 ? 1 : difference / 2;
		theirs = Saturated(theirs + moved);
		own = Saturated(own - moved);
	}
}
}
