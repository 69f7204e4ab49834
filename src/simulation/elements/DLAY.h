// DLAY: the delay, a conductor whose PSCN-started countdown, set by its temperature, sparks NSCN when it ends.
#pragma once

#include "simulation/Element.h"

class Element_DLAY
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brighter by the share of the countdown still to run; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
