// NBLE's update: fusion into carbon dioxide under extreme heat and pressure.
#pragma once

#include "simulation/Element.h"

class Element_NBLE
{
public:
	// Always 0, also after the gas fused.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
