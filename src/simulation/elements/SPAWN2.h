// SPAWN2's callbacks: the second player's spawn point, whose index the second player record keeps.
#pragma once

class Simulation;

class Element_SPAWN2
{
public:
	// Only while the second player has no spawn point.
	static bool createAllowed(Simulation* sim, int i, int x, int y, int t);
	static void changeType(Simulation* sim, int i, int x, int y, int from, int to);
};
