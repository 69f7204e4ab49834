// DEUT's callbacks: a volume that follows the temperature and gravity, and a look that follows the amount held.
#pragma once

#include "simulation/Element.h"

class Element_DEUT
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brighter and bluer with the matter it holds, glowing when it holds much; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
