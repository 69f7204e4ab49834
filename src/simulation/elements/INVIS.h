// INVIS: the solid that lets particles through while the pressure in its cell is strong enough either way.
#pragma once

#include "simulation/Element.h"

class Element_INVIS
{
public:
	// Records in "tmp2" whether the pressure is past the threshold that the movement rule uses.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Dark blue and blended while open; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
