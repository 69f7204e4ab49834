// GRAV's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_GRAV
{
public:
	// A grain moving fast enough starts to glow now and then. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Colours by the velocity and the frame count; a glowing grain adds a flare.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
