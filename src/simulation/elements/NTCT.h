// NTCT's update, which a spark in either semiconductor runs as well.
#pragma once

#include "simulation/Element.h"

class Element_NTCT
{
public:
	// Cools the particle by 2.5 K while it is above 295 K; always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
