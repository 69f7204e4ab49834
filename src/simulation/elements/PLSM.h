// PLSM's callbacks beside the burning routine it shares with FIRE: its life and its glow.
#pragma once

#include <cstdint>

#include "simulation/Element.h"

class Element_PLSM
{
public:
	// Gives new plasma a random life.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	// The colour of its life from the renderer's plasma table; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);

	// The renderer's plasma table (200 red, green, blue byte triplets). The renderer installs this lookup,
	// because the simulation does not depend on it; while none is installed the preset colour stays.
	static const uint8_t* (*plasmaTableOf)(Renderer* renderer);
};
