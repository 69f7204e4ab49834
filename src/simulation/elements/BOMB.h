// BOMB's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_BOMB
{
public:
	// Explodes on touching anything but bombs, embers and the protected materials: clears a disc of radius 8 into
	// embers, throws embers into the ring out to radius 9 and removes itself. 1 when it exploded.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A flare, the same for every bomb (1: may be kept).
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
