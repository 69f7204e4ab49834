// DEST's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_DEST
{
public:
	// Smashes a random particle within two pixels: kills, heats or transmutes it, heats itself to the maximum
	// and raises the air pressure; its first impact starts its short timer. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A large flare once the timer runs, a spark before.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
