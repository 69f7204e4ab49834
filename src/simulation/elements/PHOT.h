// PHOT: the photon, light that flies through the field carrying a wavelength set in its "ctype".
#pragma once

#include "simulation/Element.h"

class Element_PHOT
{
public:
	// Ignition when hot, scattering by quartz, bending by broken glass, jitter by scattering filters and the
	// splitting of isotopes; 1 when the photon was removed for an empty set.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The wavelength set's colour as an additive glow; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Launches the photon in one of eight directions and filters it through a FILT it is born on.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
