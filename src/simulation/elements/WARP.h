// WARP's callbacks: the gas that trades places with its neighbours.
#pragma once

#include "simulation/Element.h"

class Element_WARP
{
public:
	// A hot WARP (tmp2 above 2000) is held at 10000 K, raises the pressure and now and then releases ELEC; then up
	// to five tries to trade places with a random neighbour, throwing it. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Nothing of its own is drawn; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// A new WARP lives 70 to 164 frames.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
