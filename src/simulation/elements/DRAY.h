// DRAY: the duplicator ray, which copies the run of particles in front of it further along the same line when a
// fresh spark touches it.
#pragma once

#include "simulation/Element.h"

class Element_DRAY
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
