// TESC: the tesla coil, a conductor whose sparks throw lightning; its strength comes from the brush.
#include "simulation/elements/TESC.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets the coil's constant properties and registers create, which stores a strength in the tmp of
// the new particle. No Update callback is set, so from frame to frame the coil does only what its
// property flags bring.
void Element::Element_TESC()
{
	Identifier = "DEFAULT_PT_TESC";
	Name = "TESC";
	Description = "Tesla coil! Creates lightning when sparked.";
	Colour = 0x707040;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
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
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
	Create = &Element_TESC::create;
}

namespace
{
constexpr int STRENGTH_MAX = 300;
}

void Element_TESC::create(Simulation* sim, int i, int, int, int, int v)
{
	// A negative v leaves tmp as it was, while 0 is a strength like any other. A v of 500 is
	// stored as 300.
	if (v >= 0)
	{
		sim->parts[i].tmp = std::min(v, STRENGTH_MAX);
	}
}
