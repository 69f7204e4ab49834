// WOOD's callbacks: the hottest temperature reached is kept, and drawn as charring.
#pragma once

#include "simulation/Element.h"

class Element_WOOD
{
public:
	// Records in tmp the highest temperature above 450 K, in whole kelvin. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Darker the hotter the wood is or has been, bluish below 273 K; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
