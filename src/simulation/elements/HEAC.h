// HEAC's callbacks: the rapid heat conductor averaging along lines of heat partners.
#pragma once

#include "simulation/Element.h"

class Element_HEAC
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// True when the pixel line between the two points, both in the field, holds a particle that carries no heat.
	static bool isPathBlocked(Simulation* sim, int x1, int y1, int x2, int y2);
};
