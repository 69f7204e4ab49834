// SING's callbacks.
#pragma once

#include "simulation/Element.h"

class Element_SING
{
public:
	// Pulls the air pressure down, swallows neighbours and, once its life is spent, pops into a spray of hot
	// PHOT, NEUT and ELEC. 1 when it popped and is gone.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Gives the new singularity 60 to 109 frames of life.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
