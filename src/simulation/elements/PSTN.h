// PSTN's callbacks and the two routines by which a piston line pushes and pulls columns and frame blocks.
#pragma once

#include <cstdint>

#include "simulation/Element.h"

class Element_PSTN
{
public:
	// The particles and free cells recorded by countMovable, in that order of meaning.
	struct MovableCount
	{
		int32_t particles;
		int32_t freeCells;
	};

	// A base piston beside a spark of life 3 extends (PSCN spark) or retracts (any other) its line's arm.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Arm segments are drawn darker than base pistons.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Drawing an element over a piston makes it the block element, except FRME, which the piston pushes.
	static bool ctypeDraw(Simulation* sim, int i, int t, int v);
	// Records the column from (x, y) along (dx, dy) that a push of amount cells could move.
	static MovableCount countMovable(Simulation* sim, int x, int y, int dx, int dy, int pushLimit, int amount,
		bool retract, int block);
	// Moves the column at (x, y), and at depth 0 a frame block, by up to amount cells; the distance moved.
	static int moveStructure(Simulation* sim, int x, int y, int dx, int dy, int pushLimit, int amount, bool retract,
		int block, bool sticky, int depth);
};
