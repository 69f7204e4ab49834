// ISOZ's update: decay into a photon under negative pressure.
#pragma once

#include "simulation/Element.h"

class Element_ISOZ
{
public:
	// Always 0, also after the particle decayed.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
