// The fighter-slot routines of FIGH: the simulation keeps 100 stick-figure records for fighters.
#pragma once

class Simulation;

class Element_FIGH
{
public:
	// True while fewer than MAX_FIGHTERS slots are in use.
	static bool hasFreeSlot(Simulation& sim);
	// Takes the first free slot (in use, emitting DUST) and returns its index, or -1.
	static int claimSlot(Simulation& sim);
	// Puts slot's legs around the FIGH particle and marks the slot in use; element 1..511 becomes its
	// emitted element. The fighter count is not changed.
	static void setupSlot(Simulation& sim, int slot, int particle, int element);
};
