// PRTI's callbacks: the portal entrance that stores what touches it on its temperature's channel.
#pragma once

#include "simulation/Element.h"

class Element_PRTI
{
public:
	// Takes in the neighbours, one per side, and turns the orbiting dots while it is busy.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The same look for every PRTI: the renderer draws the dots from "life" and "ctype".
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
