// DSTW: distilled water, which does not conduct; it puts out fire, dissolves salt and mixes with other water.
#include "simulation/elements/DSTW.h"

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/Simulation.h"

void Element::Element_DSTW()
{
	Identifier = "DEFAULT_PT_DSTW";
	Name = "DSTW";
	Colour = 0x1020C0;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_NEUTPASS;
	Description = "Distilled water, does not conduct electricity.";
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
	HeatConduct = 23;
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
	Update = &Element_DSTW::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
// Neighbours of this element number or above take no part.
constexpr int FIRST_IGNORED_ELEMENT = 43;
constexpr int QUENCHING_LOSS_CHANCE_DENOMINATOR = 30;
constexpr int SALT_DISSOLVING_CHANCE_DENOMINATOR = 50;
constexpr int SALT_USED_UP_CHANCE_DENOMINATOR = 3;
constexpr int SALT_WATER_MIXING_CHANCE_DENOMINATOR = 2000;
constexpr int WATER_MIXING_CHANCE_DENOMINATOR = 100;
constexpr float RUBIDIUM_REACTION_TEMPERATURE = 12.0f;
constexpr int RUBIDIUM_FLARE_CHANCE_DENOMINATOR = 100;
constexpr int RUBIDIUM_FLARE_LIFE = 4;

void ReactWithNeighbour(Simulation* sim, int d, int x, int y, int nx, int ny, int n, int rt, RandomGenerator& random)
{
	switch (rt)
	{
	case PT_SALT:
		if (random.Chance(1, SALT_DISSOLVING_CHANCE_DENOMINATOR))
		{
			sim->ChangePartType(d, x, y, PT_SLTW);
			if (random.Chance(1, SALT_USED_UP_CHANCE_DENOMINATOR))
			{
				sim->ChangePartType(n, nx, ny, PT_SLTW);
			}
		}
		break;
	case PT_SLTW:
		if (random.Chance(1, SALT_WATER_MIXING_CHANCE_DENOMINATOR))
		{
			sim->ChangePartType(d, x, y, PT_SLTW);
		}
		else if (random.Chance(1, WATER_MIXING_CHANCE_DENOMINATOR))
		{
			sim->ChangePartType(d, x, y, PT_WATR);
		}
		break;
	case PT_WATR:
		if (random.Chance(1, WATER_MIXING_CHANCE_DENOMINATOR))
		{
			sim->ChangePartType(d, x, y, PT_WATR);
		}
		break;
	case PT_RBDM:
	case PT_LRBD:
		if ((sim->legacyEnable || sim->parts[d].temp > RUBIDIUM_REACTION_TEMPERATURE) &&
			random.Chance(1, RUBIDIUM_FLARE_CHANCE_DENOMINATOR))
		{
			sim->ChangePartType(d, x, y, PT_FIRE);
			if (sim->parts[d].type)
			{
				sim->parts[d].life = RUBIDIUM_FLARE_LIFE;
			}
		}
		break;
	default:
		break;
	}
}
}

// All eight neighbours are visited, also after the water changed its element; only putting out a fire can end
// the scan.
int Element_DSTW::update(Simulation* sim, int d, int x, int y, int, int, Particle*, PositionMapRows pmap)
{
	// Among its own kind and empty pixels, most of a field of it, the scan draws nothing and changes nothing.
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	if (OtherNeighbours(rows, PT_DSTW) == EmptyNeighbours(rows))
	{
		return 0;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			int rt = PmapType(entry);
			if ((!rx && !ry) || !entry || rt >= FIRST_IGNORED_ELEMENT)
			{
				continue;
			}
			int n = PmapIndex(entry);
			if (rt != PT_FIRE)
			{
				ReactWithNeighbour(sim, d, x, y, x + rx, y + ry, n, rt, random);
				continue;
			}
			sim->KillPart(n);
			if (random.Chance(1, QUENCHING_LOSS_CHANCE_DENOMINATOR))
			{
				sim->KillPart(d);
				return 1;
			}
		}
	}
	return 0;
}
