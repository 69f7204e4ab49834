// FRME's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_FRME
{
public:
	// Brighter while tmp marks it.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
