// SNOW's update: frozen-water snow cooling and snow dissolving in salt.
#pragma once

#include "simulation/Element.h"

class Element_SNOW
{
public:
	// Snow made from freeze water cools by one kelvin; each salt or salt-water neighbour may turn snow and
	// neighbour into salt water. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
