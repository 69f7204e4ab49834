// URAN: uranium, heavy radioactive grains that heat themselves under pressure.
#include "simulation/elements/URAN.h"

#include "common/Maths.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a falling radioactive powder whose update turns positive air pressure into heat. The
// pressure is only read, not used up, so a particle keeps warming for as long as its cell stays
// pressurised. Each step adds a share of the current temperature, so the heating compounds.
void Element::Element_URAN()
{
	Identifier = "DEFAULT_PT_URAN";
	Name = "URAN";
	Description = "Uranium. Heavy particles. Generates heat under pressure.";
	Colour = 0x707020;
	MenuSection = SC_NUCLEAR;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART | PROP_RADIOACTIVE;
	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.4f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3FC000;
	Weight = 90;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_URAN::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 325.15f;
}

namespace
{
// A particle at 0 K starts here, from where the growth by a share of its temperature can go on.
constexpr float SMALLEST_TEMPERATURE = 0.01f;
constexpr float HEATING_PER_PRESSURE = 0.0005f;
}

int Element_URAN::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	if (sim->legacyEnable)
	{
		return 0;
	}
	float pressure = sim->pressureMap[y / CELL][x / CELL];
	// Written as a negation so that a NaN pressure also leaves the temperature alone.
	if (!(pressure > 0.0f))
	{
		return 0;
	}
	Particle& self = parts[i];
	if (self.temp == 0.0f)
	{
		self.temp = SMALLEST_TEMPERATURE;
	}
	else
	{
		// At pressure 100 the share is 0.05, so 400 K becomes 420 K and the next update adds 21 K
		// more. The clamp stops this growth at MAX_TEMP.
		self.temp = ClampFloat(self.temp + pressure * HEATING_PER_PRESSURE * self.temp, MIN_TEMP, MAX_TEMP);
	}
	return 0;
}
