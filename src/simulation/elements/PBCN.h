// PBCN: the powered breakable clone, switched by the spark element's own update and pushing its on state onto its
// PBCN neighbours; high pressure breaks it.
#pragma once

#include "simulation/Element.h"

class Element_PBCN
{
public:
	// 1 when the clone broke and was removed.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brighter while switched on; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
