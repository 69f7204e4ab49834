// ANAR's update: anti-air turning into cold flame where it touches it.
#pragma once

#include "simulation/Element.h"

class Element_ANAR
{
public:
	// Each HFLM neighbour, with chance 1/4, turns the anti-air into HFLM, chills both to 0 K and lowers the
	// cell's pressure by 0.5. Always 0, unless the change removed the particle.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
