// Shared pieces of the movement code: the loop-edge wrap, the inner area where particles live, and the
// direct take of a free slot for photons that elements give off.
#pragma once

#include <algorithm>
#include <cmath>

#include "simulation/Simulation.h"

namespace movement
{
constexpr int EDGE_LOOP = 2;

constexpr int FIRST_INNER_X = CELL;
constexpr int LAST_INNER_X = XRES - CELL - 1;
constexpr int FIRST_INNER_Y = CELL;
constexpr int LAST_INNER_Y = YRES - CELL - 1;

// Loop edges wrap positions within the field less its border ring: x from 3.5 to 607.5, y to 379.5.
constexpr float WRAP_ORIGIN = 3.5f;
constexpr float WRAP_PERIOD_X = float(XRES - 2 * CELL);
constexpr float WRAP_PERIOD_Y = float(YRES - 2 * CELL);

constexpr int PHOTON_LIFE = 680;

inline bool IsInner(int px, int py)
{
	return px >= FIRST_INNER_X && px <= LAST_INNER_X && py >= FIRST_INNER_Y && py <= LAST_INNER_Y;
}

// fmod keeps the sign of the dividend, so a position below the origin needs one more period.
inline float Wrap(float position, float period)
{
	float wrapped = std::fmod(position - WRAP_ORIGIN, period) + WRAP_ORIGIN;
	if (position < WRAP_ORIGIN)
	{
		wrapped += period;
	}
	return wrapped;
}

inline bool IsGlass(int t)
{
	return (t & 0x1FD) == PT_GLAS;
}

// The head of the free list, taken without the creation callbacks or the element count; the caller has
// checked that the list is not empty.
inline int TakeFreeSlot(Simulation& sim)
{
	int j = sim.firstFreeParticle;
	sim.firstFreeParticle = sim.parts[j].life;
	sim.lastParticleIndex = std::max(sim.lastParticleIndex, j);
	return j;
}
}
