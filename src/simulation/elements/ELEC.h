// ELEC's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_ELEC
{
public:
	// Reacts with the first thing within two pixels that it acts on: sparks conductors, splits water, shatters
	// glass into embers, turns neutrons and protons into hydrogen, feeds heavy water; excites liquid crystal
	// and exotic matter on the way. 1 when the electron was used up.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Launches the electron at speed 2 in a random whole-degree direction, with 680 frames of life.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
