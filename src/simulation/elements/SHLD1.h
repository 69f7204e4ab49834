// The shield ladder: SHLD1's update, the updates of the three higher levels and the growth they share.
#pragma once

#include "simulation/Element.h"

class Element_SHLD1
{
public:
	// Climbs to SHLD2 when sparked or beside SHLD3, growing new shield around the spark. Always 0 while it exists.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);

	// Fills the empty pixels of the square around a spark at (sx, sy), its own pixel included, with new SHLD1;
	// the higher levels give them a cooldown (life 7).
	static void fillAroundSpark(Simulation* sim, int sx, int sy, bool withCooldown);
	// The cooldown of an upgraded shield and of most new ones.
	static constexpr int COOLDOWN = 7;
	// The eight pixels around a shield in the order the updates visit them.
	static constexpr int NEIGHBOURS = 8;
	static constexpr int NEIGHBOUR_X[NEIGHBOURS] = {-1, -1, -1, 0, 0, 1, 1, 1};
	static constexpr int NEIGHBOUR_Y[NEIGHBOURS] = {-1, 0, 1, -1, 1, -1, 0, 1};
};

class Element_SHLD2
{
public:
	// Fills empty neighbours with SHLD1 while its cooldown runs, climbs to SHLD3 when sparked or beside SHLD4.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};

class Element_SHLD3
{
public:
	// Buds new SHLD1 now and then (dropping to SHLD2), lifts SHLD1 neighbours to SHLD2, climbs to SHLD4 when sparked.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};

class Element_SHLD4
{
public:
	// Buds new SHLD1 now and then (dropping to SHLD2), lifts SHLD2 neighbours to SHLD3, grows around sparks.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
