// CAUS: caustic gas, which dissolves most particles near it and weakens as it does.
#include "simulation/elements/CAUS.h"

#include <algorithm>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_CAUS()
{
	Identifier = "DEFAULT_PT_CAUS";
	Name = "CAUS";
	Colour = 0x80FFA0;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_DEADLY;
	Description = "Caustic Gas, acts like ACID.";
	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 1.5f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	DefaultProperties.life = 75;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_CAUS::update;
}

namespace
{
constexpr int REACH = 2;
constexpr float REFRIGERANT_PRESSURE = 3.0f;
constexpr int WEAK = 50;
constexpr int HARDNESS_DENOMINATOR = 1000;
constexpr int HEAT_PER_SOFTNESS = 7;
constexpr int SOFTEST = 60;

bool Resists(int t)
{
	return t == PT_CAUS || t == PT_ACID || t == PT_RFRG || t == PT_RFGL;
}

// Whether the square holds anything the gas acts on. Most caustic gas touches only gases that resist it, and then
// its scan changes nothing; the particle's own pixel is looked at too, which only ever sends a doubtful square to
// the full scan.
bool AnythingToEat(PositionMapRows pmap, int x, int y)
{
	for (int dy = -REACH; dy <= REACH; dy++)
	{
		const uint32_t* row = pmap[y + dy];
		for (int dx = -REACH; dx <= REACH; dx++)
		{
			uint32_t entry = row[x + dx];
			if (entry && !Resists(PmapType(entry)))
			{
				return true;
			}
		}
	}
	return false;
}
}

int Element_CAUS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& gas = parts[i];
	if (!AnythingToEat(pmap, x, y))
	{
		return 0;
	}
	for (int dx = -REACH; dx <= REACH; dx++)
	{
		for (int dy = -REACH; dy <= REACH; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int t = PmapType(entry);
			int r = PmapIndex(entry);
			if (t == PT_GAS)
			{
				if (sim->pressureMap[(y + dy) / CELL][(x + dx) / CELL] > REFRIGERANT_PRESSURE)
				{
					sim->ChangePartType(r, x + dx, y + dy, PT_RFRG);
					sim->ChangePartType(i, x, y, PT_RFRG);
					if (!gas.type)
					{
						return 1;
					}
				}
				continue;
			}
			if (Resists(t))
			{
				continue;
			}
			if (t == PT_CLNE || t == PT_PCLN)
			{
				if (gas.life <= WEAK)
				{
					sim->KillPart(i);
					return 1;
				}
				continue;
			}
			int hardness = sim->elements[t].Hardness;
			if (!random.Chance(hardness, HARDNESS_DENOMINATOR))
			{
				if (gas.life <= WEAK)
				{
					sim->KillPart(i);
					return 1;
				}
				continue;
			}
			if (gas.life < WEAK)
			{
				sim->KillPart(i);
				return 1;
			}
			if (sim->TypeBetween(i, r, PT_GLAS))
			{
				continue;
			}
			gas.life--;
			gas.temp += float(std::max(0, (SOFTEST - hardness) * HEAT_PER_SOFTNESS));
			sim->KillPart(r);
		}
	}
	return 0;
}
