// BMTL's update: breakable metal spreading its breaking and crumbling.
#pragma once

#include "simulation/Element.h"

class Element_BMTL
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
