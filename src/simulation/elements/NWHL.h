// NWHL's update: the white hole taking mass from the gravity input.
#pragma once

#include "simulation/Element.h"

class Element_NWHL
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
