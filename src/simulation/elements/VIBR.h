// VIBR's callbacks, which broken vibranium (BVBR) uses as its own.
#pragma once

#include "simulation/Element.h"

class Element_VIBR
{
public:
	// Stores heat and pressure as energy in tmp, counts down in life once it holds more than 1000, heating and
	// sparking around it, and at the end explodes into EXOT. 1 when the particle became EXOT.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A glow growing with the stored energy, a flashing fire glow once charged or counting down; never kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
