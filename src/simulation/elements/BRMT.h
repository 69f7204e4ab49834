// BRMT's update: broken metal turning into thermite with broken electronics.
#pragma once

#include "simulation/Element.h"

class Element_BRMT
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
