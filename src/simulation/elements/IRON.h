// IRON's update: rusting into broken metal next to salt, water and oxygen.
#pragma once

#include "simulation/Element.h"

class Element_IRON
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
