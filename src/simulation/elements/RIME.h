// RIME's update: frost that turns into fog when sparked or touched by fog.
#pragma once

#include "simulation/Element.h"

class Element_RIME
{
public:
	// Each SPRK neighbour turns the rime into FOG with a fresh life, each FOG neighbour with life above 0 into
	// FOG with that life; the last match in scan order sets the life. Always 0.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
