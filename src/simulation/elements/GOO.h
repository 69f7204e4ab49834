// GOO's update: the countdown that pressure starts, and drifting with the air once it runs.
#pragma once

#include "simulation/Element.h"

class Element_GOO
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
