// BTRY's update: the battery that sparks every ready conductor within reach.
#pragma once

#include "simulation/Element.h"

class Element_BTRY
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
