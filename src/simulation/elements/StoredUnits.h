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

// Starts fetching the field count of the records of the eight particles next to (x, y), which the merging of
// units reads in turn, so that their reads from far in the particle array overlap. An empty pixel's entry names
// record 0, which costs one fetch of nothing.
inline void FetchNeighbourCounts(int32_t Particle::*count, int x, int y, const Particle* parts, PositionMapRows pmap)
{
	for (int ry = -1; ry <= 1; ry++)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			__builtin_prefetch(&(parts[PmapIndex(pmap[y + ry][x + rx])].*count));
		}
	}
}

// Four tries at a random pixel within two of (x, y): a particle of element t there that holds fewer units than
// self, the particle at (x, y), gets half the difference, or the one unit of a difference of one. count names the
// field that holds the units.
//
// The tries draw nothing but their pixels, so all eight draws are taken first, in the tries' order, and the records
// the tries will read are fetched together: one after another, each try's read of a record far from the particle's
// would wait for the branch on the one before. No try moves a particle, so the map entries read first stay right.
inline void Level(Particle& self, int32_t Particle::*count, int t, int x, int y, Particle* parts, PositionMapRows pmap,
	RandomGenerator& random)
{
	int32_t& own = self.*count;
	uint32_t entries[LEVELLING_TRIES];
	for (int k = 0; k < LEVELLING_TRIES; k++)
	{
		int rx = random.Between(-LEVELLING_RADIUS, LEVELLING_RADIUS);
		int ry = random.Between(-LEVELLING_RADIUS, LEVELLING_RADIUS);
		// The particle's own pixel stands for no neighbour: its entry holds element t, so it is marked empty.
		entries[k] = rx || ry ? pmap[y + ry][x + rx] : 0;
		__builtin_prefetch(&(parts[PmapIndex(entries[k])].*count));
	}
	for (uint32_t entry : entries)
	{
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
