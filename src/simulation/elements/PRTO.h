// PRTO's callbacks: the portal exit that gives out what PRTI of its channel stored.
#pragma once

#include "simulation/Element.h"

class Element_PRTO
{
public:
	// Gives one stored particle out on every free side and turns the swirl while a side is free.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The same look for every PRTO: the renderer draws the swirl from "life" and "ctype".
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Creates stored particle stored at (x, y) with its fields; -1 when creation failed, the figure records
	// then as they were.
	static int release(Simulation* sim, const Particle& stored, int x, int y);
};
