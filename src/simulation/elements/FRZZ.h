// FRZZ's update: turning one water neighbour into freeze water and being used up by it.
#pragma once

#include "simulation/Element.h"

class Element_FRZZ
{
public:
	// 1 when the vuzido was used up.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
