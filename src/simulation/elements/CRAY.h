// CRAY: the particle ray emitter, which fills a line with particles of its ctype when a fresh spark touches it.
#pragma once

#include "simulation/Element.h"

class Element_CRAY
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Takes the drawn element as the beam's, with its default temperature; LIGH beams get 30 as creation value.
	static bool ctypeDraw(Simulation* sim, int i, int t, int v);
};
