// SPNG's callbacks: soaking up water, passing it on to other sponges and giving it back.
#pragma once

#include "simulation/Element.h"

class Element_SPNG
{
public:
	// Absorbs water-like neighbours or releases water, shares with a drier sponge nearby, and boils water off as
	// steam next to fire or at 374 K. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The sponge darkens by 15 per unit of water held, down to (50, 50, 20); never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
