// THDR: the falling lightning grain that sparks conductors it touches or blasts the air and vanishes.
#include "simulation/elements/THDR.h"

#include <cstdint>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SPRK.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_THDR()
{
	Identifier = "DEFAULT_PT_THDR";
	Name = "THDR";
	Description = "Lightning! Very hot, inflicts damage upon most materials, and transfers current to metals.";
	Colour = 0xFFFFA0;
	MenuSection = SC_EXPLOSIVE;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 0.3f;
	Collision = -0.99f;
	Gravity = 0.6f;
	Diffusion = 0.62f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 1;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_THDR::update;
	Graphics = &Element_THDR::graphics;
	DefaultProperties.temp = 9273.15f;
}

namespace
{
constexpr int SCAN_RADIUS = 2;
constexpr float BLAST_PRESSURE = 100.0f;
constexpr int LEGACY_FIRE_CHANCE = 200;
constexpr int FIRE_LIFE_MIN = 120;
constexpr int FIRE_LIFE_MAX = 169;

bool Sparkable(const Simulation* sim, const Particle& other, int t)
{
	return (sim->elements[t].Properties & PROP_CONDUCTS) && other.life == 0 && t != PT_WATR && t != PT_SLTW &&
		other.ctype != PT_SPRK;
}

bool Unharmed(int t)
{
	return t == PT_THDR || t == PT_FIRE || t == PT_CLNE || t == PT_SPRK || t == PT_DMND;
}

// Whether the square holds nothing but empty pixels and thunder (the own pixel included, which only ever sends a
// doubtful square to the full scan). Then the scan neither sparks, blasts nor draws, unless thunder conducts.
bool OnlyThunderAround(const Simulation* sim, PositionMapRows pmap, int x, int y)
{
	if (sim->elements[PT_THDR].Properties & PROP_CONDUCTS)
	{
		return false;
	}
	static_assert(SCAN_RADIUS == 2);
	return !neighbourhood::AnyLaneOfTheSquareOfTwo(pmap, x, y, [](__m128i entries) {
		__m128i types = _mm_and_si128(entries, _mm_set1_epi32(PMAPMASK));
		__m128i quiet = _mm_or_si128(
			_mm_cmpeq_epi32(entries, _mm_setzero_si128()), _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_THDR)));
		return _mm_andnot_si128(quiet, _mm_set1_epi32(-1));
	});
}
}

namespace
{
// Thunder beside something else sparks or blasts it, out of line: the registers that needs are not saved for the
// cloud's own thunder.
[[gnu::noinline]] int Strike(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	bool remove = false;
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int t = PmapType(entry);
			if (Sparkable(sim, parts[n], t))
			{
				Element_SPRK::sparkPlain(sim, n, x + dx, y + dy);
				remove = true;
				continue;
			}
			if (Unharmed(t))
			{
				continue;
			}
			sim->pressureMap[y / CELL][x / CELL] += BLAST_PRESSURE;
			RandomGenerator& random = RandomGenerator::Instance();
			if (sim->legacyEnable && random.Chance(1, LEGACY_FIRE_CHANCE))
			{
				parts[i].life = random.Between(FIRE_LIFE_MIN, FIRE_LIFE_MAX);
				sim->ChangePartType(i, x, y, PT_FIRE);
			}
			else
			{
				remove = true;
			}
		}
	}
	if (remove && parts[i].type)
	{
		sim->KillPart(i);
		return 1;
	}
	return parts[i].type ? 0 : 1;
}
}

int Element_THDR::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (OnlyThunderAround(sim, pmap, x, y))
	{
		return parts[i].type ? 0 : 1;
	}
	return Strike(sim, i, x, y, parts, pmap);
}

int Element_THDR::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int& firea,
	int& firer, int& fireg, int& fireb)
{
	firea = 160;
	firer = 144;
	fireg = 192;
	fireb = 255;
	pixelMode |= FIRE_ADD;
	return 1;
}
