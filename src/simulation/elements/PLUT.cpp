// PLUT: plutonium, heavy fissile grains that turn into neutrons under pressure.
#include "simulation/elements/PLUT.h"

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Registers plutonium as a heavy falling powder and lets the air pressure decide how often a grain
// turns into a neutron. The update keeps no counter in the grain, so each call is an independent
// draw.
void Element::Element_PLUT()
{
	Identifier = "DEFAULT_PT_PLUT";
	Name = "PLUT";
	Colour = 0x407020;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_PART | PROP_NEUTPASS | PROP_RADIOACTIVE;
	Description = "Plutonium. Heavy, fissile particles. Generates neutrons under pressure.";
	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.4f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 90;
	HeatConduct = 251;
	DefaultProperties.temp = 299.15f;
	PhotonReflectWavelengths = 0x1FCE00;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PLUT::update;
}

int Element_PLUT::update(Simulation* sim, int i, int x, int y, int, int, Particle*, PositionMapRows)
{
	RandomGenerator& random = RandomGenerator::Instance();
	// Both draws must succeed, and the pressure is looked up only after the first. At pressure 10
	// the second is 50 in 1000, which makes 1 in 2000 per update; a positive pressure below 0.2
	// truncates to 0.
	if (random.Chance(1, 100) &&
		random.Chance(TruncateToInt(5.0f * sim->pressureMap[y / CELL][x / CELL]), 1000))
	{
		sim->CreatePart(i, x, y, PT_NEUT);
	}
	return 0;
}
