// PSNS's update: the pressure sensor.
#pragma once

#include "simulation/Element.h"

class Element_PSNS
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
