// FWRK's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_FWRK
{
public:
	// Waits for heat or a neutron's launch request, shoots itself against gravity and bursts into forty embers of
	// one colour. 1 when it burst.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
