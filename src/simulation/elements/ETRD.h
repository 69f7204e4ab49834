// ETRD's callbacks: the ready-electrode count and the search for the nearest ready electrode.
#pragma once

class Simulation;

class Element_ETRD
{
public:
	// Keeps the simulation's etrdCount while etrdCountValid is set.
	static void changeType(Simulation* sim, int i, int x, int y, int from, int to);
	// The nearest ETRD with life 0 other than particle i, by the Manhattan distance of the truncated positions
	// and below 996; -1 when there is none.
	static int nearestElectrode(Simulation* sim, int i);
};
