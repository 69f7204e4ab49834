// SMKE's graphics: smoke is drawn only as a soft grey glow.
#pragma once

#include "simulation/Element.h"

class Element_SMKE
{
public:
	// The same faint grey blend for every smoke particle; kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
