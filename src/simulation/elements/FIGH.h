// FIGH's callbacks and the fighter-slot routines: the simulation keeps 100 stick-figure records for fighters.
#pragma once

#include "simulation/Element.h"

class Element_FIGH
{
public:
	// Steers the fighter toward the nearer player and runs its figure; 1 only when it removed a slotless fighter.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// While fewer than MAX_FIGHTERS slots are in use.
	static bool createAllowed(Simulation* sim, int i, int x, int y, int t);
	// Claims a slot for a particle becoming FIGH, frees it when the particle stops being one.
	static void changeType(Simulation* sim, int i, int x, int y, int from, int to);

	// True while fewer than MAX_FIGHTERS slots are in use.
	static bool hasFreeSlot(Simulation& sim);
	// Takes the first free slot (in use, emitting DUST) and returns its index, or -1.
	static int claimSlot(Simulation& sim);
	// Puts slot's legs around the FIGH particle and marks the slot in use; element 1..511 becomes its
	// emitted element. The fighter count is not changed.
	static void setupSlot(Simulation& sim, int slot, int particle, int element);
};
