// BRCK's look: plain, or glowing blue while a pipe holds on to it.
#pragma once

#include "simulation/Element.h"

class Element_BRCK
{
public:
	// Adds a faint blue glow to a brick that a pipe marked (tmp 1); never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
