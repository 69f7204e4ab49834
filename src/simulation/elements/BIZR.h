// BIZR: the bizarre liquid, whose state changes run backwards; its update and graphics serve BIZRG and BIZRS too.
#pragma once

#include "simulation/Element.h"

class Element_BIZR
{
public:
	// Paints the decoration colour of nearby particles towards its own.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The colour of its wavelength bits, glowing while it moves; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
