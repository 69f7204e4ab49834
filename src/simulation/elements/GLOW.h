// GLOW's callbacks: turning water into heavy water, and a look that follows heat, pressure and motion.
#pragma once

#include "simulation/Element.h"

class Element_GLOW
{
public:
	// 1 when the glow used itself up on water.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Colour from temperature, pressure and speed; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
