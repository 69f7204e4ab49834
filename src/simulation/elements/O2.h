// O2's update: ignition next to flames and fusion under extreme heat, pressure and gravity.
#pragma once

#include "simulation/Element.h"

class Element_O2
{
public:
	// Always 0, also after the oxygen turned into fire or metal.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
