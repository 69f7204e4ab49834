// BRCK: brick, a building material that breaks into stone under pressure.
#include "simulation/elements/BRCK.h"

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"

void Element::Element_BRCK()
{
	Identifier = "DEFAULT_PT_BRCK";
	Name = "BRCK";
	Colour = 0x808080;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_HOT_GLOW;
	Description = "Brick, breakable building material.";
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
	HighPressure = 8.8f;
	HighPressureTransition = PT_STNE;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1223.0f;
	HighTemperatureTransition = PT_LAVA;
	Graphics = &Element_BRCK::graphics;
}

namespace
{
constexpr int CLAIMED_BY_PIPE = 1;
constexpr int CLAIMED_BLUE = 100;
constexpr int CLAIMED_GLOW_ALPHA = 40;
}

int Element_BRCK::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	if (particle->tmp != CLAIMED_BY_PIPE)
	{
		return 0;
	}
	pixelMode |= FIRE_ADD;
	colb += CLAIMED_BLUE;
	firea = CLAIMED_GLOW_ALPHA;
	firer = colr;
	fireg = colg;
	fireb = colb;
	return 0;
}
