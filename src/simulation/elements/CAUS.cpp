// CAUS: caustic gas, which dissolves most particles near it and weakens as it does.
#include "simulation/elements/CAUS.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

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

constexpr int RESISTING[] = {PT_CAUS, PT_ACID, PT_RFRG, PT_RFGL};

bool Resists(int t)
{
	for (int resisting : RESISTING)
	{
		if (t == resisting)
		{
			return true;
		}
	}
	return false;
}

// Whether every pixel of the square is empty or holds caustic gas, as most of a cloud of it: the cheap half of
// AnythingToEat, two overlapping runs of four entries a row and one kind to look for.
bool OnlyCausticGasAround(PositionMapRows pmap, int x, int y)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i caustic = _mm_set1_epi32(PT_CAUS);
	const __m128i empty = _mm_setzero_si128();
	__m128i calm = _mm_set1_epi32(-1);
	for (int ry = -REACH; ry <= REACH; ry++)
	{
		const uint32_t* row = pmap[y + ry] + x - REACH;
		for (const uint32_t* first : {row, row + 1})
		{
			__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
			__m128i isCaustic = _mm_cmpeq_epi32(_mm_and_si128(entries, typeMask), caustic);
			calm = _mm_and_si128(calm, _mm_or_si128(isCaustic, _mm_cmpeq_epi32(entries, empty)));
		}
	}
	return _mm_movemask_epi8(calm) == 0xFFFF;
}

// Whether the square holds anything the gas acts on. Most caustic gas touches only gases that resist it, and then
// its scan changes nothing; the particle's own pixel is looked at too, which only ever sends a doubtful square to
// the full scan.
bool AnythingToEat(PositionMapRows pmap, int x, int y)
{
	static_assert(REACH == 2);
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	return neighbourhood::AnyLaneOfTheSquareOfTwo(pmap, x, y, [&](__m128i entries) {
		__m128i types = _mm_and_si128(entries, typeMask);
		__m128i calm = _mm_cmpeq_epi32(entries, _mm_setzero_si128());
		for (int resisting : RESISTING)
		{
			calm = _mm_or_si128(calm, _mm_cmpeq_epi32(types, _mm_set1_epi32(resisting)));
		}
		return _mm_andnot_si128(calm, _mm_set1_epi32(-1));
	});
}
}

int Element_CAUS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& gas = parts[i];
	if (OnlyCausticGasAround(pmap, x, y) || !AnythingToEat(pmap, x, y))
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
