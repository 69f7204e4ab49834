// BOYL's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_BOYL
{
public:
	// Pulls the pressure of its cell and some neighbouring cells towards temp / 100, fogs water and turns into water with oxygen. 1 only when a change removed it.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
