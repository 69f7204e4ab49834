// TUNG's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_TUNG
{
public:
	// Breaks up past its melting point or when hot beside oxygen, and cracks into BRMT on a pressure jump. 1 when
	// it changed element or was thrown.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Glows from 1500 K below its melting point; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
