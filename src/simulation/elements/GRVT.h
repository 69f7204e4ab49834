// GRVT's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_GRVT
{
public:
	// Writes its mass, tmp limited to -100..100 and scaled by 0.2, into the gravity map. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A faint green glow, the same for every graviton (1: may be kept).
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Speed 2 in a random direction and a life of 250 to 449.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
