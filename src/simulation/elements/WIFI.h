// WIFI's callbacks: the wireless transmitter on its temperature's channel.
#pragma once

#include "simulation/Element.h"

class Element_WIFI
{
public:
	// The channel 0..100 of temperature temperature.
	static int channelOf(float temperature);
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
};
