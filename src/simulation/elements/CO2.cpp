// CO2: carbon dioxide, a heavy gas that puts out fire, carbonates water and fuses into oxygen in extreme heat.
#include "simulation/elements/CO2.h"

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_CO2()
{
	Identifier = "DEFAULT_PT_CO2";
	Name = "CO2";
	Colour = 0x666666;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS;
	Description = "Carbon Dioxide. Heavy gas, drifts downwards. Carbonates water and turns to dry ice when cold.";
	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.1f;
	Diffusion = 1.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 88;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 194.65f;
	LowTemperatureTransition = PT_DRIC;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_CO2::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
// Carbon dioxide that still carries the water it was dissolved in.
constexpr int CARRIES_WATER = 5;
constexpr int WATER_DROPPING_CHANCE_DENOMINATOR = 2000;
constexpr int QUENCHING_LOSS_CHANCE_DENOMINATOR = 30;
constexpr int CARBONATING_CHANCE_DENOMINATOR = 50;

constexpr double FUSION_TEMPERATURE = 9773.15;
constexpr float FUSION_PRESSURE = 200.0f;
constexpr int FUSION_CHANCE_DENOMINATOR = 5;
constexpr int ELECTRON_CHANCE_DENOMINATOR = 50;
constexpr float FUSION_PRODUCT_TEMPERATURE = 9999.0f;
constexpr float FUSION_PRESSURE_RISE = 100.0f;

enum class Outcome
{
	GoOn,
	Kept,
	Removed,
};

Outcome ReactWithNeighbour(Simulation* sim, int c, int x, int y, int nx, int ny, uint32_t entry,
	RandomGenerator& random)
{
	Particle& self = sim->parts[c];
	if (!entry)
	{
		if (self.ctype == CARRIES_WATER && random.Chance(1, WATER_DROPPING_CHANCE_DENOMINATOR) &&
			sim->CreatePart(-1, nx, ny, PT_WATR) >= 0)
		{
			self.ctype = 0;
		}
		return Outcome::GoOn;
	}
	int n = PmapIndex(entry);
	switch (PmapType(entry))
	{
	case PT_FIRE:
		sim->KillPart(n);
		if (random.Chance(1, QUENCHING_LOSS_CHANCE_DENOMINATOR))
		{
			sim->KillPart(c);
			return Outcome::Removed;
		}
		return Outcome::GoOn;
	case PT_WATR:
	case PT_DSTW:
		if (!random.Chance(1, CARBONATING_CHANCE_DENOMINATOR))
		{
			return Outcome::GoOn;
		}
		sim->ChangePartType(n, nx, ny, PT_CBNW);
		if (self.ctype == CARRIES_WATER)
		{
			sim->CreatePart(c, x, y, PT_WATR);
			return Outcome::Kept;
		}
		sim->KillPart(c);
		return Outcome::Removed;
	default:
		return Outcome::GoOn;
	}
}

void Fuse(Simulation* sim, int c, int x, int y, RandomGenerator& random)
{
	Particle* parts = sim->parts.get();
	sim->CreatePart(c, x, y, PT_O2);
	int neutron = sim->CreatePart(-3, x, y, PT_NEUT);
	if (neutron != -1)
	{
		parts[neutron].temp = FUSION_PRODUCT_TEMPERATURE;
	}
	if (random.Chance(1, ELECTRON_CHANCE_DENOMINATOR))
	{
		int electron = sim->CreatePart(-3, x, y, PT_ELEC);
		if (electron != -1)
		{
			parts[electron].temp = FUSION_PRODUCT_TEMPERATURE;
		}
	}
	parts[c].temp = FUSION_PRODUCT_TEMPERATURE;
	sim->pressureMap[y / CELL][x / CELL] += FUSION_PRESSURE_RISE;
}

// The neighbours in turn, up to the first that ends the particle's update.
Outcome ReactAround(Simulation* sim, int c, int x, int y, PositionMapRows pmap, RandomGenerator& random)
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			Outcome outcome = ReactWithNeighbour(sim, c, x, y, x + rx, y + ry, pmap[y + ry][x + rx], random);
			if (outcome != Outcome::GoOn)
			{
				return outcome;
			}
		}
	}
	return Outcome::GoOn;
}
}

namespace
{
// What carbon dioxide does with water or fire around it or when hot enough to fuse, out of line: the registers it
// needs are not saved for the scan that most of it ends with. The temperature is read again after the neighbours,
// which may have changed it.
[[gnu::noinline]] int React(Simulation* sim, int c, int x, int y, Particle* parts, PositionMapRows pmap, bool reacts)
{
	RandomGenerator& random = RandomGenerator::Instance();
	if (reacts)
	{
		Outcome outcome = ReactAround(sim, c, x, y, pmap, random);
		if (outcome != Outcome::GoOn)
		{
			return outcome == Outcome::Removed;
		}
	}
	if (double(parts[c].temp) > FUSION_TEMPERATURE && sim->pressureMap[y / CELL][x / CELL] > FUSION_PRESSURE &&
		random.Chance(1, FUSION_CHANCE_DENOMINATOR))
	{
		Fuse(sim, c, x, y, random);
	}
	return 0;
}
}

int Element_CO2::update(Simulation* sim, int c, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	// Without water to drop, only fire and water around make the neighbours act or draw.
	bool reacts =
		parts[c].ctype == CARRIES_WATER || neighbourhood::AnyTypeInSquareOfOne(pmap, x, y, {PT_FIRE, PT_WATR, PT_DSTW});
	if (reacts || double(parts[c].temp) > FUSION_TEMPERATURE)
	{
		return React(sim, c, x, y, parts, pmap, reacts);
	}
	return 0;
}
