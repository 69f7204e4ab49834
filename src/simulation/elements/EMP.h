// The EMP pulse that the simulation applies at the end of a frame in which sparks set off EMP particles.
#pragma once

class Simulation;

class Element_EMP
{
public:
	// Acts on the whole field as triggerCount single pulses would; changes neither empTriggerCount nor empFlash.
	static void applyPulse(Simulation* sim, int triggerCount);
};
