// PLNT's callbacks: drinking water, growing vines, breathing and the colour of heat damage.
#pragma once

#include "simulation/Element.h"

class Element_PLNT
{
public:
	// Always 0, also after the plant caught fire.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Scorched by the hottest temperature it reached, bluish when cold; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
