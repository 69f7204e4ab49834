// The power-state flag of PPIP, which the frame start reads to commit the pipes' pending power states, and the
// flood by which sparks power the pipes.
#pragma once

class Simulation;

class Element_PPIP
{
public:
	// 1 after a flood has marked pipes with a pending power state (and after a save was loaded); the frame
	// start commits the marks and clears it. One per thread: each thread steps simulations of its own (the
	// game's on the main thread, thumbnails' on task threads).
	static thread_local int powerStateChanged;

	// Marks the connected pipes at (x, y) with the pending power state of signal ct (PSCN, NSCN or INST).
	static void floodPowerState(Simulation* sim, int x, int y, int ct);
};
