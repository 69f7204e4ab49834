// PIPE's callbacks, which PPIP shares: the self-building pipe that carries one particle per pixel.
#pragma once

#include "simulation/Element.h"

class Element_PIPE
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Shows the load as its own element would look, else the pipe's colour of the pattern.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Moves the load of pipe particle a one step on; count is the moves made so far in this chain this frame,
	// origin the pipe particle whose update began it.
	static void transferToNeighbour(Simulation* sim, int a, int count, int origin);
	// Writes the particle kept in carrier into destination and empties the carrier; a STOR keeps the element
	// in tmp, a pipe in ctype.
	static Particle& unpackStored(Simulation* sim, Particle& carrier, Particle& destination, bool fromStor);

	// The renderer's cached look of element t as the nine outputs of a graphics callback, or false when it is
	// not cached. The renderer installs this lookup, because the simulation does not depend on it.
	static bool (*cachedLookOf)(Renderer* renderer, int t, int* look);
};
