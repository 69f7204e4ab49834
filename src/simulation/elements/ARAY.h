// ARAY: the ray emitter, which fires a ray of BRAY out of its far side when a fresh spark touches it.
#pragma once

#include "simulation/Element.h"

class Element_ARAY
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
