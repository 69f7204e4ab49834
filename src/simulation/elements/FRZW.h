// FRZW's update: spreading through water and freezing into ever-cooling ice as it ages.
#pragma once

#include "simulation/Element.h"

class Element_FRZW
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
