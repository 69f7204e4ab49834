// PTCT: the semiconductor that conducts only when cold; it cools like NTCT.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PTCT.h"

namespace
{
// Registers a conducting solid that melts into PT_LAVA above 1687 K and sheds heat on its own:
// each update lowers a temperature above the resting value by a fixed step, without passing the
// heat to a neighbour.
constexpr float RESTING_TEMPERATURE = 295.0f;
constexpr float COOLING_STEP = 2.5f;
}

void Element::Element_PTCT()
{
	Identifier = "DEFAULT_PT_PTCT";
	Name = "PTCT";
	Description = "Semi-conductor. Only conducts electricity when cold. (Less than 100C)";
	Colour = 0x405050;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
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
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_PTCT::update;
	Graphics = &Element::defaultGraphics;
}

int Element_PTCT::update(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	// The step is not cut off at the resting value: 296 K drops to 293.5 K and then stays, since
	// nothing here warms the particle back up.
	if (parts[i].temp > RESTING_TEMPERATURE)
	{
		parts[i].temp -= COOLING_STEP;
	}
	return 0;
}
