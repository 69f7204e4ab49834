// FIRW's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_FIRW
{
public:
	// Waits until fire, plasma or lightning touches it, rises against gravity for its life and bursts into forty
	// sparks of one colour from the firework colour table. 1 when it burst.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Glows while lit.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
