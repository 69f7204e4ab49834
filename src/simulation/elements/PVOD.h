// PVOD's callbacks: the powered void; what it destroys is decided by the move rules.
#pragma once

#include "simulation/Element.h"

class Element_PVOD
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
