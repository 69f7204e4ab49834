// GEL's callbacks: soaking up water, sharing it and pulling at its neighbours, and a colour that shows it.
#pragma once

#include "simulation/Element.h"

class Element_GEL
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// From orange when dry to blue when full; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
