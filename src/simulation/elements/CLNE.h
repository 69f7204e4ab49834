// CLNE: the clone, which learns an element from what touches it and then emits copies of it.
#pragma once

#include "simulation/Element.h"

class Element_CLNE
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
