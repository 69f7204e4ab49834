// MERC's update: a volume that follows the temperature through the units each particle stores.
#pragma once

#include "simulation/Element.h"

class Element_MERC
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
