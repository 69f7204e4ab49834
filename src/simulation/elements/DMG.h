// DMG's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_DMG
{
public:
	// Explodes on touching anything that is not immune: removes itself, pushes particles and air outward in a
	// disc of radius 25 and breaks each particle there into its pressure-broken form. 1 when it exploded.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A flare, the same for every particle (1: may be kept).
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
