// The wavelength filter of FILT particles, which photons and BIZR crossing a filter go through.
#pragma once

struct Particle;

class Element_FILT
{
public:
	// The 30-bit wavelength set that leaves the filter when wavelengths enter it; the filter is not
	// changed. Mode 9 draws three numbers from the simulation's generator.
	static int transformWavelengths(const Particle& filt, int wavelengths);
};
