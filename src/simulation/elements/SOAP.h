// SOAP's callbacks and the unlinking that other elements call before they carry a soap particle away.
#pragma once

#include "simulation/Element.h"

class Element_SOAP
{
public:
	// The "ctype" value that marks a film particle.
	static constexpr int FILM = 1;
	// The "ctype" value that says "tmp" names the next particle of the chain.
	static constexpr int LINKS_NEXT = 2;
	// The "ctype" value that says "tmp2" names the previous particle of the chain.
	static constexpr int LINKS_PREVIOUS = 4;

	// Liquid soap turns to film under pressure, stirs oil and washes decoration off; film links into chains,
	// pulls them together with springs and pops when its time is up.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Blurred, with the renderer drawing the links of the film.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// A soap particle that turns into another element leaves its chain first.
	static void changeType(Simulation* sim, int i, int x, int y, int from, int to);
	// Unlinks soap particle i from its bubble chain: its neighbours in the chain forget it and its own
	// link values are cleared ("tmp" and "tmp2" keep their indices).
	static void detachLinks(Simulation* sim, int i);
};
