// DSTW's update: putting out fire, dissolving salt, mixing with other water and the rubidium reaction.
#pragma once

#include "simulation/Element.h"

class Element_DSTW
{
public:
	// 1 when the water removed itself.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
