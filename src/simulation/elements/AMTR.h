// AMTR's callbacks: anti-matter annihilating its neighbours.
#pragma once

#include "simulation/Element.h"

class Element_AMTR
{
public:
	// Each neighbour it can annihilate becomes a photon (1 in 10) or goes, and lowers the cell's pressure by 2;
	// the fourth contact removes the anti-matter instead. 1 when it removed itself.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The flat element colour; kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
