// FIRE's callbacks and the burning routine that LAVA, PLSM, NEUT, PHOT and SPRK share.
#pragma once

#include <cstdint>

#include "simulation/Element.h"

class Element_FIRE
{
public:
	// The burning routine: ignition of flammable neighbours, the molten-material and thermite reactions and,
	// with legacyEnable on, melting and quenching. Always 0, also when it removed or changed particle i.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The flame colour of the particle's life from the renderer's flame table; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	static void create(Simulation* sim, int i, int x, int y, int t, int v);

	// The renderer's flame table (200 red, green, blue byte triplets). The renderer installs this lookup,
	// because the simulation does not depend on it; while none is installed the preset colour stays.
	static const uint8_t* (*flameTableOf)(Renderer* renderer);
};
