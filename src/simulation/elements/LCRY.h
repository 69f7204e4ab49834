// LCRY: the liquid crystal, a display pixel with a four-state charge cycle that spreads through connected crystal.
#pragma once

#include "simulation/Element.h"

class Element_LCRY
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Grey by the shown charge, or the decoration colour dimmed by it; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
