// CAUS's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_CAUS
{
public:
	// Dissolves neighbours by their hardness while its strength lasts and dies once weakened. 1 when it was removed.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
