// LSNS: the life sensor, which sparks when a particle in range has a life past its temperature in Celsius, or
// copies life values into and out of FILT.
#pragma once

#include "simulation/Element.h"

class Element_LSNS
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
