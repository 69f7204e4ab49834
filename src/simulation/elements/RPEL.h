// RPEL's update: pushing non-solid particles nearby away when warm, pulling them when cold.
#pragma once

#include "simulation/Element.h"

class Element_RPEL
{
public:
	// Eleven random pixels within 10 in each direction; a non-solid particle there (of the ctype, when set)
	// gets (temp - 273.15) × 0.1 added along each axis away from the repeller. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
