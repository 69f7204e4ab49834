// FUSE's and FSEP's callbacks.
#pragma once

#include "simulation/Element.h"

// The burning states of FUSE and FSEP in life: above 40 unlit, exactly 40 inert, 1 to 39 burning, 0 or less burnt.
constexpr int FUSE_INERT = 40;
constexpr int FUSE_LIT = 39;

class Element_FUSE
{
public:
	// Burns through its life, puffing plasma, crumbles into FSEP under pressure and ignites from sparks or heat.
	// 1 when the particle was replaced.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
