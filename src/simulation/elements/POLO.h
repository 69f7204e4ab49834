// POLO's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_POLO
{
public:
	// Emits a few neutrons, warms itself towards 388.15 K and absorbs protons; ten make it plutonium. 1 when it
	// became PLUT.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Glows while it can still emit, grey once spent.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
