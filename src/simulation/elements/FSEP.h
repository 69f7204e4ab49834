// FSEP's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_FSEP
{
public:
	// Burns like FUSE with more plasma; ignites on draws per spark or per neighbour while hot. 1 when replaced.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
