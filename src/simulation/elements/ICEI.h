// ICEI's update: melting with salt, freezing freeze vuzido and the lasting cold of freeze-water ice.
#pragma once

#include "simulation/Element.h"

class Element_ICEI
{
public:
	// Always 0, also after the ice melted into salt water.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
};
