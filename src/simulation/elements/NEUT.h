// NEUT: the neutron, an energy particle that transmutes what it touches and splits plutonium and deuterium.
#pragma once

#include "simulation/Element.h"

class Element_NEUT
{
public:
	// The reaction table over the 3 × 3 block; 1 when titanium absorbed the neutron.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A cyan-blue glow over the element colour, the same for every neutron.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// A random direction, speed and life.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
