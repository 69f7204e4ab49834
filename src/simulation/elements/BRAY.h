// BRAY's graphics: the fading ray point drawn in its wavelengths' colour.
#pragma once

#include "simulation/Element.h"

class Element_BRAY
{
public:
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
