// The flood by which sparks resume, pause and reverse a connected region of powered pipes.
#pragma once

class Simulation;

class Element_PPIP
{
public:
	// The flood's work stack: one (x, y) pair per entry, owned by each simulation so that the flood, which
	// runs inside a spark's update, allocates nothing.
	static constexpr int FLOOD_STACK_ENTRIES = 235008;

	// Marks the connected pipes at (x, y) with the pending power state of signal ct (PSCN, NSCN or INST) and
	// raises the simulation's power-state flag when a mark was new.
	static void floodPowerState(Simulation* sim, int x, int y, int ct);
};
