// CO2's update: putting out fire, carbonating water, dropping carried water and fusion into oxygen.
#pragma once

#include "simulation/Element.h"

class Element_CO2
{
public:
	// 1 when the gas removed itself.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
