// BREC: broken electronics, heating under pressure while sparked and turning into EXOT when very hot.
#include "simulation/elements/BREC.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_BREC()
{
	Identifier = "DEFAULT_PT_BREC";
	Name = "BREL";
	Colour = 0x707060;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	Description = "Broken electronics. Formed from EMP blasts, and when constantly sparked while under pressure, turns to EXOT.";
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.18f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 2;
	Hardness = 2;
	Weight = 90;
	HeatConduct = 211;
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
	Update = &Element_BREC::update;
}

namespace
{
constexpr float HEATING_PRESSURE = 10.0f;
constexpr float EXOTIC_TEMPERATURE = 9000.0f;
constexpr float EXOTIC_PRESSURE = 30.0f;
constexpr int EXOTIC_CHANCE = 200;
constexpr int EXOTIC_LIFE = 1000;
constexpr float HEATING_SHARE = 0.125f;
}

int Element_BREC::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	float& pressure = sim->pressureMap[y / CELL][x / CELL];
	if (self.life == 0 || pressure <= HEATING_PRESSURE)
	{
		return 0;
	}
	if (self.temp > EXOTIC_TEMPERATURE && pressure > EXOTIC_PRESSURE &&
		RandomGenerator::Instance().Chance(1, EXOTIC_CHANCE))
	{
		sim->ChangePartType(i, x, y, PT_EXOT);
		if (!self.type)
		{
			return 1;
		}
		self.life = EXOTIC_LIFE;
	}
	self.temp += pressure * HEATING_SHARE;
	return 0;
}
