// CLST's callbacks: clumping, turning into paste with water and into explosive with nitroglycerin.
#pragma once

#include "simulation/Element.h"

class Element_CLST
{
public:
	// Pulls the grain towards clay within two pixels and reacts with water and nitroglycerin there; always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The grain's own shade from its tmp; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Picks the grain's shade.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
