// The virus's callbacks: one update for its three forms (VIRS, VRSS, VRSG) and the liquid's graphics.
#pragma once

#include "simulation/Element.h"

class Element_VIRS
{
public:
	// Cure countdown, ageing, then the neighbour scan: catching a cure, starting one at SOAP, turning into PLSM
	// beside plasma, infecting, and stopping to age under PROT. 1 when the particle died of age or became PLSM.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Blurred, without decoration; kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};

class Element_VRSS
{
public:
	// Flat, without decoration; kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};

class Element_VRSG
{
public:
	// Only a fire-plane blend of half the colour, without decoration; kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
