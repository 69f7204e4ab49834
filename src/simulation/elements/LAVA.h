// LAVA's callbacks beside the burning routine it shares with FIRE: its glow and its life.
#pragma once

#include "simulation/Element.h"

class Element_LAVA
{
public:
	// Bright while its life is high, fading to the element colour; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Gives new lava a random life.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
