// URAN's update.
#pragma once

#include "simulation/Element.h"

class Element_URAN
{
public:
	// Heats the particle by 0.05 % per unit of positive pressure; nothing with the legacy switch on. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
