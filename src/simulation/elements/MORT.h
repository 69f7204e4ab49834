// MORT: the steam train, a gas that sets off to the right and leaves smoke above itself.
#pragma once

#include "simulation/Element.h"

class Element_MORT
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
