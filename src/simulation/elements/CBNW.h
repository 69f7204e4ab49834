// CBNW's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_CBNW
{
public:
	// Fizzes into CO2 by pressure, chance, touching grains and solids and its countdown, spreads the countdown and reacts with rubidium and fire. 1 when it was removed.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The speckle value shifts the colour.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
