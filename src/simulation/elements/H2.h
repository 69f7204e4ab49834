// H2's update: burning next to flames, lava and plasma, the diesel reaction and fusion into noble gas.
#pragma once

#include "simulation/Element.h"

class Element_H2
{
public:
	// 1 when the hydrogen turned into something else.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
