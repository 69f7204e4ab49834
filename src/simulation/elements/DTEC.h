// DTEC: the detector, which sparks its conductors one frame after it has seen a particle of its "ctype".
#pragma once

#include "simulation/Element.h"

class Element_DTEC
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
