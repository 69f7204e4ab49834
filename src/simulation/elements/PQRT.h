// PQRT's own create callback; its update and graphics are QRTZ's.
#pragma once

#include "simulation/Element.h"

class Element_PQRT
{
public:
	// Draws the tint, 0 to 10, into tmp2.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
