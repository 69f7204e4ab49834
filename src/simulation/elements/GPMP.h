// GPMP's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_GPMP
{
public:
	// While on, clamps its temperature, writes its mass and switches touching pumps with it. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brighter the further it is switched on.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
