// EMBR's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_EMBR
{
public:
	// The ember dies on touching a grain, liquid or solid particle that does not settle sparks. 1 when it died.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A fading spark, a glowing blend or a flat flame by tmp, in the colour carried in ctype and tinted by the
	// decoration colour when the renderer shows decorations.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
