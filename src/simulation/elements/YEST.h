// YEST's update: yeast dies beside dead yeast and multiplies when warm.
#pragma once

#include "simulation/Element.h"

class Element_YEST
{
public:
	// Each DYST neighbour turns the yeast into DYST with chance 1/6 (not in legacy mode, though the draw is
	// made); between 303 K and 317 K it tries to place a new yeast in its 3 × 3 block. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
