// CONV: the converter, which turns what touches it into its "ctype" and learns one when it has none.
#pragma once

#include "simulation/Element.h"

class Element_CONV
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
