// SLTW: salt water, which puts out fire, kills plants, dissolves salt and flares up with rubidium.
#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/Simulation.h"
#include "simulation/elements/WATR.h"

namespace
{
int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
}

void Element::Element_SLTW()
{
	Identifier = "DEFAULT_PT_SLTW";
	Name = "SLTW";
	Description = "Saltwater, conducts electricity, difficult to freeze.";
	Colour = 0x4050F0;
	MenuSection = SC_LIQUID;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 35;
	HeatConduct = 75;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 252.05f;
	LowTemperatureTransition = PT_ICEI;
	// The core boils it into salt or steam.
	HighTemperature = 383.0f;
	HighTemperatureTransition = ST;
	Update = &update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 295.15f;
}

namespace
{
constexpr float RUBIDIUM_REACTION_TEMPERATURE = 285.15f;
constexpr int PLANT_KILLING_CHANCE = 40;
constexpr int SALT_DISSOLVING_CHANCE = 2000;
// The map types salt water reacts to; any other neighbour is left alone unless its particle is FIRE.
constexpr int MAP_REACTANTS[] = {PT_PLNT, PT_SALT, PT_RBDM, PT_LRBD};

// False only when the scan below would do nothing and draw nothing: no neighbour is a reactant in the position map
// or a FIRE particle (the fire test reads the particle, whose map type may be stale). The rows take in the own
// pixel and column x + 2 as well, and an empty entry looks at slot 0: either only ever makes a needless yes.
bool AnyNeighbourMayReact(const Particle* parts, PositionMapRows pmap, int x, int y)
{
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i reactant = water::NeighbourParticlesFire(parts, rows);
	for (__m128i row : {rows.above, rows.own, rows.below})
	{
		__m128i types = _mm_and_si128(row, typeMask);
		for (int t : MAP_REACTANTS)
		{
			reactant = _mm_or_si128(reactant, _mm_cmpeq_epi32(types, _mm_set1_epi32(t)));
		}
	}
	return _mm_movemask_epi8(reactant);
}

int update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (!AnyNeighbourMayReact(parts, pmap, x, y))
	{
		return 0;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int rt = PmapType(entry);
			if (Element_WATR::isQuenchableFire(sim, n))
			{
				if (Element_WATR::quenchFire(sim, i, n))
				{
					return 1;
				}
			}
			else if (rt == PT_PLNT)
			{
				if (random.Chance(1, PLANT_KILLING_CHANCE))
				{
					sim->KillPart(n);
				}
			}
			else if (rt == PT_SALT)
			{
				if (random.Chance(1, SALT_DISSOLVING_CHANCE))
				{
					sim->ChangePartType(n, x + rx, y + ry, PT_SLTW);
				}
			}
			else if ((rt == PT_RBDM || rt == PT_LRBD) &&
				(sim->legacyEnable || parts[i].temp > RUBIDIUM_REACTION_TEMPERATURE))
			{
				Element_WATR::rubidiumFlare(sim, i, x, y);
			}
		}
	}
	return 0;
}
}
