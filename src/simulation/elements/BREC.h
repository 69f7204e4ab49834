// BREC's update: broken electronics heating under pressure while sparked.
#pragma once

#include "simulation/Element.h"

class Element_BREC
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
