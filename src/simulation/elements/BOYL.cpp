// BOYL: a gas that drives the air pressure around it towards a limit set by its temperature.
#include "simulation/elements/BOYL.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_BOYL()
{
	Identifier = "DEFAULT_PT_BOYL";
	Name = "BOYL";
	Colour = 0x0A3200;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS;
	Description = "Boyle, variable pressure gas. Expands when heated.";
	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 0.18f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 42;
	DefaultProperties.temp = 297.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_BOYL::update;
}

namespace
{
constexpr float PRESSURE_PER_KELVIN = 0.01f;
constexpr float PULL = 0.001f;
constexpr int FOG_CHANCE = 30;
constexpr int WATER_CHANCE = 9;
constexpr float WATER_PRESSURE = 4.0f;

void Pull(float& pressure, float limit)
{
	pressure += (limit - pressure) * PULL;
}
}

int Element_BOYL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	float limit = parts[i].temp * PRESSURE_PER_KELVIN;
	int cy = y / CELL;
	int cx = x / CELL;
	// Only these three cells are raised and never lowered; the four after them move either way; the other two
	// diagonal cells are left alone.
	for (int row : { cy, cy + 1, cy - 1 })
	{
		float& pressure = sim->pressureMap[row][cx];
		if (pressure < limit)
		{
			Pull(pressure, limit);
		}
	}
	Pull(sim->pressureMap[cy][cx + 1], limit);
	Pull(sim->pressureMap[cy + 1][cx + 1], limit);
	Pull(sim->pressureMap[cy][cx - 1], limit);
	Pull(sim->pressureMap[cy - 1][cx - 1], limit);
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if (!dx && !dy)
			{
				continue;
			}
			if (PmapType(entry) == PT_WATR && random.Chance(1, FOG_CHANCE))
			{
				sim->ChangePartType(PmapIndex(entry), x + dx, y + dy, PT_FOG);
			}
			else if (PmapType(entry) == PT_O2 && random.Chance(1, WATER_CHANCE))
			{
				sim->KillPart(PmapIndex(entry));
				sim->ChangePartType(i, x, y, PT_WATR);
				if (!parts[i].type)
				{
					return 1;
				}
				sim->pressureMap[cy][cx] += WATER_PRESSURE;
			}
		}
	}
	return 0;
}
