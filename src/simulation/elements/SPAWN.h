// SPAWN's callbacks: the first player's spawn point, whose index the first player record keeps.
#pragma once

class Simulation;

class Element_SPAWN
{
public:
	// Only while the first player has no spawn point.
	static bool createAllowed(Simulation* sim, int i, int x, int y, int t);
	static void changeType(Simulation* sim, int i, int x, int y, int from, int to);
};
