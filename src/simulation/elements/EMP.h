// EMP's graphics and the pulse that the simulation applies at the end of a frame in which sparks set off EMP.
#pragma once

#include "simulation/Element.h"

class Element_EMP
{
public:
	// Acts on the whole field as triggerCount single pulses would; changes neither empTriggerCount nor empFlash.
	static void applyPulse(Simulation* sim, int triggerCount);
	// Brighter while the particle glows after a trigger.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
