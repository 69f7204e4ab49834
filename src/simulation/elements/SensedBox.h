// The square a sensor looks at, and what it finds on a pixel of it: shared by the sensors that scan particles.
#pragma once

#include <algorithm>

#include "simulation/Particle.h"
#include "simulation/Simulation.h"

namespace sensing
{
// The pixels within range of the sensor, cut to the field, so that the scans test no bounds per pixel.
struct SensedBox
{
	int firstX;
	int lastX;
	int firstY;
	int lastY;
};

inline SensedBox BoxAround(int x, int y, int range)
{
	return {std::max(x - range, 0), std::min(x + range, XRES - 1), std::max(y - range, 0),
		std::min(y + range, YRES - 1)};
}

// The particle at the pixel, the energy particle there when no other lies on it, or null.
inline const Particle* ParticleAt(const Simulation* sim, int x, int y)
{
	uint32_t entry = sim->pmap[y][x];
	if (!entry)
	{
		entry = sim->photons[y][x];
	}
	return entry ? &sim->parts[PmapIndex(entry)] : nullptr;
}
}
