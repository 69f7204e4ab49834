// FOG: a cold gas that settles back into rime on solid surfaces unless sparks keep it stirred.
#include "simulation/elements/FOG.h"

#include <emmintrin.h>

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StoredUnits.h"

void Element::Element_FOG()
{
	Identifier = "DEFAULT_PT_FOG";
	Name = "FOG";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_LIFE_DEC;
	Description = "Fog, created when an electric current is passed through RIME.";
	Advection = 0.8f;
	AirDrag = 0.0f;
	AirLoss = 0.4f;
	Loss = 0.7f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 0.99f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 1;
	HeatConduct = 100;
	DefaultProperties.temp = 243.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 373.15f;
	HighTemperatureTransition = PT_WTRV;
	Update = &Element_FOG::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int SETTLING_CHANCE_DENOMINATOR = 10;
constexpr int SPARK_STIRRING_MAX = 19;

bool IsClone(int t)
{
	return t == PT_CLNE || t == PT_PCLN;
}

// Whether every pixel of the square around (x, y) is empty or holds fog, as most of a bank of it: then, while fog
// is no solid, no neighbour settles or stirs it and nothing is drawn. The own pixel is looked at too, which only
// ever sends a square to the full scan.
bool OnlyFogAround(const Simulation* sim, PositionMapRows pmap, int x, int y)
{
	if (sim->elements[PT_FOG].Properties & TYPE_SOLID)
	{
		return false;
	}
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i fog = _mm_set1_epi32(PT_FOG);
	const __m128i empty = _mm_setzero_si128();
	__m128i calm = _mm_set1_epi32(-1);
	for (int ry = -1; ry <= 1; ry++)
	{
		// Four entries from x - 1: the square's three columns and one past it, which is left out below.
		__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pmap[y + ry] + x - 1));
		__m128i isFog = _mm_cmpeq_epi32(_mm_and_si128(entries, typeMask), fog);
		calm = _mm_and_si128(calm, _mm_or_si128(isFog, _mm_cmpeq_epi32(entries, empty)));
	}
	constexpr int SQUARE_COLUMNS = 0x7;
	return (_mm_movemask_ps(_mm_castsi128_ps(calm)) & SQUARE_COLUMNS) == SQUARE_COLUMNS;
}
}

namespace
{
// Fog beside something else, out of line: the registers the neighbours' rules need are not saved for the scan that
// most fog ends with.
[[gnu::noinline]] int MeetNeighbours(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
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
			int rt = PmapType(entry);
			if ((sim->elements[rt].Properties & TYPE_SOLID) && random.Chance(1, SETTLING_CHANCE_DENOMINATOR) &&
				parts[i].life == 0 && !IsClone(rt))
			{
				sim->ChangePartType(i, x, y, PT_RIME);
			}
			if (rt == PT_SPRK && parts[i].type)
			{
				parts[i].life = units::Saturated(int64_t(parts[i].life) + random.Between(0, SPARK_STIRRING_MAX));
			}
		}
	}
	return 0;
}
}

int Element_FOG::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (OnlyFogAround(sim, pmap, x, y))
	{
		return 0;
	}
	return MeetNeighbours(sim, i, x, y, parts, pmap);
}
