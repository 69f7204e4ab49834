// IGNT's update: lighting from flames and sparks and throwing embers and flames while it burns.
#pragma once

#include "simulation/Element.h"

class Element_IGNT
{
public:
	// Always 0; a burnt-out cord is removed by its zero life.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
