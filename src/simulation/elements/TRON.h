// TRON's callbacks: self-steering snakes whose heads look ahead and leave fading trails.
#pragma once

#include <cstdint>

#include "simulation/Element.h"

class Element_TRON
{
public:
	// A new head of a random hue and direction.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	// A head steps one cell on, turning away from what blocks it; a lasting tail keeps its life.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The open cells of the cone ahead of (x, y) in direction, length cells deep.
	static int freePathLength(Simulation* sim, int x, int y, int direction, int length);
	// The snake's hue, glowing at the head, flaring at a dead end, fading along the tail.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);

	// The drawing colours (0xRRGGBB) selected by "tmp" bits 11 to 15.
	static uint32_t colours[32];
};
