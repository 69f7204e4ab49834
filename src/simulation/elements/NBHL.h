// NBHL, shown as BHOL: the black hole, a mass in the Newtonian gravity map.
#pragma once

#include "simulation/Element.h"

class Element_NBHL
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
