// CBNW: carbonated water, which fizzes into CO2 under low pressure, near solids, at random and in chains.
#include "simulation/elements/CBNW.h"

#include <algorithm>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

void Element::Element_CBNW()
{
	Identifier = "DEFAULT_PT_CBNW";
	Name = "BUBW";
	Colour = 0x2030D0;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	Description = "Carbonated water. Slowly releases CO2.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	DefaultProperties.temp = 293.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;
	Update = &Element_CBNW::update;
	Graphics = &Element_CBNW::graphics;
}

namespace
{
// The mark by which CO2 knows that it still carries water.
constexpr int CARRIES_WATER = 5;
constexpr float BURSTING_PRESSURE = 3.0f;
constexpr float LOW_PRESSURE = -0.5f;
constexpr float DECAY_PRESSURE = 0.5f;
constexpr float FIZZ_PRESSURE = 0.2f;
constexpr int SPECKLE_REST = 20;
constexpr float RUBIDIUM_TEMPERATURE = 285.15f;

// False when the change removed the particle.
bool Fizz(Simulation* sim, int i, int x, int y, float& pressure, float rise)
{
	sim->ChangePartType(i, x, y, PT_CO2);
	if (!sim->parts[i].type)
	{
		return false;
	}
	sim->parts[i].ctype = CARRIES_WATER;
	pressure += rise;
	return true;
}

void Speckle(Particle& water)
{
	RandomGenerator& random = RandomGenerator::Instance();
	if (water.tmp2 < SPECKLE_REST)
	{
		water.tmp2++;
	}
	else if (water.tmp2 > SPECKLE_REST)
	{
		water.tmp2--;
	}
	else if (random.Chance(1, 200))
	{
		water.tmp2 = random.Between(0, 39);
	}
}

void PassCountdown(int i, Particle& water, int r, Particle& other)
{
	if (water.tmp && !other.tmp)
	{
		other.tmp = SaturatedSum(water.tmp, r > i ? 1 : 0);
	}
	else if (!water.tmp && other.tmp)
	{
		water.tmp = SaturatedSum(other.tmp, r > i ? -1 : 0);
	}
}

// Whether all eight neighbours are of its own kind, while its own record makes it neither a powder nor a solid: then
// the scan only passes countdowns, the common case of a full field.
bool AmongItsOwnKind(const Simulation* sim, PositionMapRows pmap, int x, int y)
{
	return OtherNeighbours(ReadNeighbourRows(pmap, x, y), PT_CBNW) == 0 &&
		!(sim->elements[PT_CBNW].Properties & (TYPE_PART | TYPE_SOLID));
}

// In a full field the particles are updated along the rows, and the records of the row below are first read as
// the neighbours below, from far in the particle array; the one a few pixels ahead is fetched here, so that it has
// arrived when its turn comes. The scan reads the row below, so it lies within the field.
constexpr int FETCH_AHEAD = 16;

void FetchAheadBelow(const Particle* parts, PositionMapRows pmap, int x, int y)
{
	__builtin_prefetch(&parts[PmapIndex(pmap[y + 1][std::min(x + FETCH_AHEAD, XRES - 1)])].tmp);
}

// The scan's countdown passing with each neighbour in its order, all of its own kind.
void PassCountdowns(int i, Particle& water, int x, int y, Particle* parts, PositionMapRows pmap)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				int r = PmapIndex(pmap[y + dy][x + dx]);
				PassCountdown(i, water, r, parts[r]);
			}
		}
	}
}
}

int Element_CBNW::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& water = parts[i];
	FetchAheadBelow(parts, pmap, x, y);
	float& pressure = sim->pressureMap[y / CELL][x / CELL];
	if (pressure <= BURSTING_PRESSURE && (pressure <= LOW_PRESSURE || random.Chance(1, 4000)) &&
		!Fizz(sim, i, x, y, pressure, DECAY_PRESSURE))
	{
		return 1;
	}
	Speckle(water);
	if (water.tmp > 0)
	{
		if (water.tmp == 1 && random.Chance(3, 4) && !Fizz(sim, i, x, y, pressure, FIZZ_PRESSURE))
		{
			return 1;
		}
		water.tmp--;
	}
	if (AmongItsOwnKind(sim, pmap, x, y))
	{
		PassCountdowns(i, water, x, y, parts, pmap);
		return 0;
	}
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int t = PmapType(entry);
			int r = PmapIndex(entry);
			int properties = sim->elements[t].Properties;
			if ((properties & TYPE_PART) && !water.tmp)
			{
				if (random.Chance(1, 83))
				{
					water.tmp = random.Between(0, 24);
				}
			}
			else if ((properties & TYPE_SOLID) && t != PT_GLAS && t != PT_DMND && !water.tmp &&
				random.Chance(TruncateToInt(2.0f - pressure), 6667) && !Fizz(sim, i, x, y, pressure, FIZZ_PRESSURE))
			{
				return 1;
			}
			if (t == PT_CBNW)
			{
				PassCountdown(i, water, r, parts[r]);
				continue;
			}
			if (t == PT_RBDM || t == PT_LRBD)
			{
				if ((sim->legacyEnable || water.temp > RUBIDIUM_TEMPERATURE) && random.Chance(1, 166))
				{
					sim->ChangePartType(i, x, y, PT_FIRE);
					if (!water.type)
					{
						return 1;
					}
					water.life = 4;
					water.ctype = PT_WATR;
				}
			}
			else if (t == PT_FIRE && parts[r].ctype != PT_WATR)
			{
				sim->KillPart(r);
				if (random.Chance(1, 50))
				{
					sim->KillPart(i);
					return 1;
				}
			}
		}
	}
	return 0;
}

int Element_CBNW::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	int64_t z = int64_t(particle->tmp2) - SPECKLE_REST;
	colr = SaturatedSum(colr, z);
	colg = SaturatedSum(colg, 2 * z);
	colb = SaturatedSum(colb, 8 * z);
	return 0;
}
