// STKM2's callbacks: the second player's figure, with the routines of STKM on the second record.
#pragma once

#include "simulation/Element.h"

class Element_STKM2
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	static bool createAllowed(Simulation* sim, int i, int x, int y, int t);
	static void changeType(Simulation* sim, int i, int x, int y, int from, int to);
};
