// The refrigerant's update, shared by its gas (RFRG) and its liquid (RFGL).
#pragma once

#include "simulation/Element.h"

class Element_RFRG
{
public:
	// Scales the temperature by the ratio of the cell's pressure to the one seen last frame (kept as float bits
	// in tmp), both offset by 257: compression heats, expansion cools. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
