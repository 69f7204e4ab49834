// C5's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_C5
{
public:
	// Anything cold or a cold flame nearby may turn it into cold flame; a photon it holds is released one frame
	// after it was caught. 1 only when a change removed the particle.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// While it holds a photon it glows in the photon's wavelength colour.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
