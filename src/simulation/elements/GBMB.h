// GBMB's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_GBMB
{
public:
	// Sticks on touching anything but bombs, clones and diamond, then writes its mass into the gravity map. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Sparks while stuck, flares while falling.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
