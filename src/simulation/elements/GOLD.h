// GOLD's callbacks: mending corroded iron, jumping sparks across gaps, absorbing neutrons, and its sparkle.
#pragma once

#include "simulation/Element.h"

class Element_GOLD
{
public:
	// Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Shades each pixel anew every frame, drawing from the calling thread's generator; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
