// ACEL's callbacks: speeding up what touches the accelerator's sides, glowing while it does.
#pragma once

#include "simulation/Element.h"

class Element_ACEL
{
public:
	// Multiplies the velocity of each movable particle on the four sides by the strength from life; tmp tells
	// whether anything was accelerated. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Glows after accelerating something; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);

	// Multiplies the velocity of each movable particle (photons included) left, above, below and right of
	// particle i by factor, and sets i's tmp to whether there was one; the decelerator shares it.
	static void scaleSideVelocities(Simulation* sim, int i, int x, int y, float factor, Particle* parts,
		PositionMapRows pmap);
};
