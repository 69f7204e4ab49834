// EXOT's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_EXOT
{
public:
	// Imitates neighbours while excited and energetic, shares and spends its charge, turns into WARP when
	// overcharged, dies in molten gold or titanium, and cools into cold flame once it holds protons. 1 when the
	// particle was removed or replaced.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A shimmer by temperature and excitation, flashing while charged; draws a number, so never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
