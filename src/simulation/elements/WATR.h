// WATR's update and the reactions that salt water and steam share with it.
#pragma once

#include "simulation/Element.h"

class Element_WATR
{
public:
	// Salt dissolving, the rubidium reaction and fire quenching; 1 only when the water removed itself.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);

	// Puts out FIRE particle n (one not made by the rubidium reaction); true when particle i was used up
	// doing so and is gone.
	static bool quenchFire(Simulation* sim, int i, int n);
	// With chance 1/100 particle i, at (x, y), flares up into the rubidium reaction's FIRE (life 4,
	// ctype WATR), which water does not put out.
	static void rubidiumFlare(Simulation* sim, int i, int x, int y);
	// Whether neighbour n is a FIRE that water and salt water put out.
	static bool isQuenchableFire(const Simulation* sim, int n);
};
