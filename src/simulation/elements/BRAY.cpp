// BRAY: the ray point that ray emitters leave; it fades out by its life.
#include "simulation/elements/BRAY.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/WavelengthColour.h"

void Element::Element_BRAY()
{
	Identifier = "DEFAULT_PT_BRAY";
	Name = "BRAY";
	Colour = 0xFFFFFF;
	MenuVisible = 0;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;
	Description = "Ray Point. Rays create points when they collide.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element_BRAY::graphics;
	DefaultProperties.life = 30;
}

namespace
{
constexpr int RAY_SEGMENT = 0;
constexpr int MEETING_POINT = 1;
constexpr int ERASING_SEGMENT = 2;
constexpr int OPAQUE = 255;
constexpr uint32_t WAVELENGTHS = 0x3FFFFFFF;

int AlphaOf(const Particle& particle)
{
	switch (particle.tmp)
	{
	case RAY_SEGMENT:
		return std::min(particle.life * 7, OPAQUE);
	case MEETING_POINT:
		return std::min(particle.life / 4, OPAQUE);
	case ERASING_SEGMENT:
		return std::min(particle.life * 100, OPAQUE);
	default:
		return OPAQUE;
	}
}
}

int Element_BRAY::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int& cola, int& colr,
	int& colg, int& colb, int&, int&, int&, int&)
{
	int tmp = particle->tmp;
	uint32_t wavelengths = uint32_t(particle->ctype) & WAVELENGTHS;
	if (tmp == ERASING_SEGMENT)
	{
		colr = 255;
		colg = 150;
		colb = 50;
	}
	else if ((tmp == RAY_SEGMENT || tmp == MEETING_POINT) && wavelengths)
	{
		WavelengthColour colour = WavelengthColourOf(wavelengths);
		colr = colour.red;
		colg = colour.green;
		colb = colour.blue;
	}
	cola = AlphaOf(*particle);
	pixelMode = (pixelMode & ~PMODE) | PMODE_BLEND | PMODE_GLOW;
	return 0;
}
