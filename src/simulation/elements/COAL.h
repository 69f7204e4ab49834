// COAL's callbacks, which broken coal (BCOL) uses as its own.
#pragma once

#include "simulation/Element.h"

class Element_COAL
{
public:
	// Burns once life is below 100, crumbles COAL (not BCOL) into BCOL after pressure and records the
	// highest temperature in tmp2. 1 when the particle became FIRE or BCOL.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Grey brightened by the highest temperature reached, with a red-yellow glow while hot; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
