// FILT: the solid light filter, its wavelength filter and its own set, which photons, rays and detectors use.
#pragma once

#include "simulation/Element.h"

class Element_FILT
{
public:
	// The 30-bit wavelength set that leaves the filter when wavelengths enter it; the filter is not
	// changed. Mode 9 draws three numbers from the simulation's generator.
	static int transformWavelengths(const Particle& filt, int wavelengths);
	// The filter's own set: its "ctype" as stored when any of the low 30 bits is set, else five adjacent bands
	// chosen by its temperature.
	static int ownWavelengths(const Particle& filt);
	// The own set's colour, brighter while the filter flashes; never kept per element.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// The tool's value is the filter mode.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
};
