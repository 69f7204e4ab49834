// BANG's update.
#pragma once

#include "simulation/Element.h"

class Element_BANG
{
public:
	// The fuse in tmp: armed by heat or by touching fire, plasma, a spark or lightning, it lights the whole
	// connected block, which explodes two updates later. 1 once the particle has exploded.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
