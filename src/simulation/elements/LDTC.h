// LDTC: the linear detector, which looks along the line behind each output neighbour for its "ctype".
#pragma once

#include "simulation/Element.h"

class Element_LDTC
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
