// FOG's update: settling into rime on solids unless sparks keep it stirred.
#pragma once

#include "simulation/Element.h"

class Element_FOG
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
