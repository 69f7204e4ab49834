// PCLN: the powered clone, switched by PSCN and NSCN sparks around it and by its PCLN neighbours; its CtypeDraw
// serves PBCN too.
#pragma once

#include "simulation/Element.h"

class Element_PCLN
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Brighter while switched on; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Drawing the elements that switch a powered clone over it changes nothing.
	static bool ctypeDraw(Simulation* sim, int i, int t, int v);
};
