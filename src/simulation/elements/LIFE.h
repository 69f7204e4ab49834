// LIFE's callbacks: a Game-of-Life cell's starting state and its colour by Life type and state.
#pragma once

#include "simulation/Element.h"

class Element_LIFE
{
public:
	// v is the Life type, 0 to 23: the cell starts in its full state. Any other v leaves the default particle.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	// The Life type's colour, for the types of more than two states by the dying state; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
