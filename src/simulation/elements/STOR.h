// STOR's callbacks: the storage that holds one particle until a PSCN spark lets it out.
#pragma once

#include "simulation/Element.h"

class Element_STOR
{
public:
	// Captures a non-solid neighbour within two pixels while empty, releases it on a PSCN spark while holding.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brighter and glowing while holding a particle.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Drawing a non-solid over a STOR sets its filter; solids leave it.
	static bool ctypeDraw(Simulation* sim, int i, int t, int v);
};
