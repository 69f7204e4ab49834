// FRAY's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_FRAY
{
public:
	// Each touching spark fires a beam away from it along which non-solid particles are pushed. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
