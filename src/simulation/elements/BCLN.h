// BCLN: the breakable clone, a clone that high pressure breaks into a short-lived, air-driven one.
#pragma once

#include "simulation/Element.h"

class Element_BCLN
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
