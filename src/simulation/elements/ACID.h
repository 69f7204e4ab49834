// ACID's callbacks: dissolving neighbours by their hardness and evening out strength with other acid.
#pragma once

#include "simulation/Element.h"

class Element_ACID
{
public:
	// Sets explosives alight, turns steam into caustic gas, dissolves (or is destroyed by) other neighbours in
	// the 5 × 5 square, then trades strength with acid nearby. 1 when the acid removed itself.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brighter the stronger the acid, blurred; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
