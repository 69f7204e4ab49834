// HFLM's callbacks and its colour table.
#pragma once

#include <cstdint>

#include "simulation/Element.h"

class Element_HFLM
{
public:
	static constexpr int COLOUR_COUNT = 200;
	// Black through dark blue to pale cyan, three bytes (red, green, blue) per entry; read by remaining life.
	static const uint8_t colourTable[COLOUR_COUNT * 3];

	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	// Only a fire glow in the table's colour for half the remaining life.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
