// PROT's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_PROT
{
public:
	// Gives the new proton speed 2 in one of 36 directions and its life.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	// Lowers the air pressure, acts on the particle it flies through and pulls its temperature towards its own,
	// turns gathered collision energy into an element and fuses with a proton met head-on. 1 when it was removed.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A faint red fire glow, the same for every proton (1: may be kept).
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
