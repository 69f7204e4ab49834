// DCEL: the decelerator, which slows the moving particles beside it by a factor set by its life.
#pragma once

#include "simulation/Element.h"

class Element_DCEL
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Glows while it slowed something in its last update; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
