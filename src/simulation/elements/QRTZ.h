// QRTZ's callbacks; broken quartz (PQRT) uses the update and the graphics as its own.
#pragma once

#include "simulation/Element.h"

class Element_QRTZ
{
public:
	// Shatters QRTZ into PQRT on a pressure jump, soaks up salt water into the growth store tmp, grows new
	// crystals and shares the store with poorer ones. Always 0 while the particle exists.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brightens or darkens by the tint in tmp2; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Draws the tint and notes the pressure of the cell, against which the first update compares.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
