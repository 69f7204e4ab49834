// PLUT's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_PLUT
{
public:
	// Under positive pressure a grain now and then becomes a neutron in its own slot. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
