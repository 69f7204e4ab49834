// NTCT: the semiconductor that conducts only when hot.
#include "simulation/elements/NTCT.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

namespace
{
// Cools a conducting solid a little on every update until it is back near room temperature. The
// update does not decide whether current passes; it only takes away the heat that would let it.
constexpr float RESTING_TEMPERATURE = 295.0f;
constexpr float COOLING_STEP = 2.5f;
}

void Element::Element_NTCT()
{
	Identifier = "DEFAULT_PT_NTCT";
	Name = "NTCT";
	Colour = 0x505040;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	Description = "Semi-conductor. Only conducts electricity when hot. (More than 100C)";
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
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_NTCT::update;
}

int Element_NTCT::update(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	// From 400 K it takes 42 updates to reach 295. The last step may overshoot: the default 295.15
	// drops to 292.65 and then rests, as nothing here warms it again.
	if (parts[i].temp > RESTING_TEMPERATURE)
	{
		parts[i].temp -= COOLING_STEP;
	}
	return 0;
}
