// PTCT's update: the semiconductor cools back toward room temperature.
#pragma once

#include "simulation/Element.h"

class Element_PTCT
{
public:
	// Cools the particle by 2.5 K while it is above 295 K; always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
