// BRMT: broken metal, a conductive grain that turns into thermite with broken electronics when hot.
#include "simulation/elements/BRMT.h"

#include <algorithm>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_BRMT()
{
	Identifier = "DEFAULT_PT_BRMT";
	Name = "BRMT";
	Colour = 0x705060;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	Description = "Broken metal. Created when iron rusts or when metals break from pressure.";
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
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
	HighTemperature = 1273.0f;
	HighTemperatureTransition = ST;
	Update = &Element_BRMT::update;
}

namespace
{
constexpr float REACTION_TEMPERATURE = 523.15f;
constexpr float CHANCE_FALL = 2.0f;
constexpr float CHANCE_BASE = 1000.0f;
constexpr int CHANCE_MIN = 2;
}

int Element_BRMT::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	float temperature = parts[i].temp;
	if (temperature <= REACTION_TEMPERATURE)
	{
		return 0;
	}
	int denominator = std::max(CHANCE_MIN, TruncateToInt((temperature - REACTION_TEMPERATURE) * CHANCE_FALL + CHANCE_BASE));
	RandomGenerator& random = RandomGenerator::Instance();
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || PmapType(entry) != PT_BREC || !random.Chance(1, denominator))
			{
				continue;
			}
			if (random.Chance(1, 2))
			{
				sim->CreatePart(PmapIndex(entry), x + dx, y + dy, PT_THRM);
			}
			else
			{
				sim->CreatePart(i, x, y, PT_THRM);
			}
		}
	}
	return 0;
}
