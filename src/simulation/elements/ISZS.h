// ISZS's update: decay into a photon under negative pressure, as the liquid form does.
#pragma once

#include "simulation/Element.h"

class Element_ISZS
{
public:
	// Always 0, also after the particle decayed.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
