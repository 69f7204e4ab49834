// TESC's create callback: the tesla coil takes its strength from the brush.
#pragma once

#include "simulation/Element.h"

class Element_TESC
{
public:
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
