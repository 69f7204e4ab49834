// LIGH's callbacks.
#pragma once

#include <cstdint>

#include "simulation/Element.h"

class Element_LIGH
{
public:
	// Aims a new bolt along the local gravity, with v (0..55, -1 for the default) as its power.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	// Heats, ignites and sparks what lies around the particle, grows the next segments from a segment end and
	// removes spent points. Always 1: lightning never moves.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// A white glow, the same for every particle (1: may be kept).
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Lays one straight segment of new LIGH particles from (x1, y1) to (x2, y2); its end point carries the
	// reduced power and may fork. Only the bolt's own growth calls it.
	static void createLine(Simulation* sim, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int temperature,
		int life, int tmp, int parentState);
};
