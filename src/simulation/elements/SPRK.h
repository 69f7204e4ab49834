// SPRK's callbacks and the plain sparking step that sensors, switches and batteries share.
#pragma once

#include "simulation/Element.h"

class Element_SPRK
{
public:
	// One frame of a spark: 1 when the particle was removed, the type change's result when the spark ended,
	// otherwise 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A faint fire halo of half the element colour, the same for every spark.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);

	// Turns particle n at (x, y) into a fresh spark remembering its element, without the warming that the spark's
	// own rules and particle creation add.
	static void sparkPlain(Simulation* sim, int n, int x, int y);
};
