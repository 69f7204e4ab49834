// TTAN's update: titanium that is part of a solid body closes its air cell.
#pragma once

#include "simulation/Element.h"

class Element_TTAN
{
public:
	// Marks the cell in the block-air and block-heat maps when the particle is enclosed by titanium, has tmp
	// set, or lies in a line of titanium. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
