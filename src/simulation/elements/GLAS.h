// GLAS's callbacks: shattering when the pressure around it changes quickly.
#pragma once

#include "simulation/Element.h"

class Element_GLAS
{
public:
	// Always 0, also after the glass broke.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Remembers the pressure the glass is made in.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
