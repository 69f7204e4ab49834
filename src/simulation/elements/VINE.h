// VINE's callbacks: a growing tip that leaves plant behind, coloured by the heat it has had.
#pragma once

#include "simulation/Element.h"

class Element_VINE
{
public:
	// Grows one pixel in a random direction and becomes PLNT, or stops as PLNT; records in tmp2 the highest
	// temperature above 350 K. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Browner the hotter the vine is or has been, bluish below 273 K; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
