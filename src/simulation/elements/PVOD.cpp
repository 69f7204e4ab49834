// PVOD: the powered void; life 10 is on, 1..9 switching off, 0 off. The move rules destroy what enters it.
#include "simulation/elements/PVOD.h"

#include <algorithm>
#include <cstdint>

#include <emmintrin.h>

#include "simulation/MenuSection.h"
#include "simulation/ParticleOffsets.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_PVOD()
{
	Identifier = "DEFAULT_PT_PVOD";
	Name = "PVOD";
	Description = "Powered VOID. When activated, destroys entering particles.";
	Colour = 0x792020;
	MenuSection = SC_POWERED;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PVOD::update;
	Graphics = &Element_PVOD::graphics;
}

namespace
{
constexpr int POWER_ON = 10;
constexpr int TURNING_OFF = 9;
constexpr int SCAN_RADIUS = 2;
constexpr int GLOW_STEP = 16;

void TouchSpark(int& life, const Particle& spark)
{
	if (spark.life < 1 || spark.life > 3)
	{
		return;
	}
	if (spark.ctype == PT_PSCN)
	{
		life = POWER_ON;
	}
	else if (spark.ctype == PT_NSCN)
	{
		life = TURNING_OFF;
	}
}

void TouchVoid(int& life, const Particle& other)
{
	if (life == POWER_ON && other.life >= 1 && other.life <= TURNING_OFF)
	{
		life = TURNING_OFF;
	}
	else if (life == 0 && other.life == POWER_ON)
	{
		life = POWER_ON;
	}
}

// Which of four neighbours may change a void of the given life: any spark, and the voids whose life switches it.
__m128i MayTouch(const Particle* parts, __m128i entries, int life)
{
	__m128i types = _mm_and_si128(entries, _mm_set1_epi32(PMAPMASK));
	__m128i spark = _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_SPRK));
	__m128i voids = _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_PVOD));
	if (life != POWER_ON && life)
	{
		return spark;
	}
	alignas(16) uint32_t offsets[4];
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets), ParticleWordOffsets(entries));
	auto lifeOf = [&](int k) { return ParticleAtWords(parts, offsets[k]).life; };
	__m128i lives = _mm_set_epi32(lifeOf(3), lifeOf(2), lifeOf(1), lifeOf(0));
	__m128i switching = life == POWER_ON ? _mm_and_si128(_mm_cmpgt_epi32(lives, _mm_setzero_si128()),
											   _mm_cmplt_epi32(lives, _mm_set1_epi32(POWER_ON)))
										 : _mm_cmpeq_epi32(lives, _mm_set1_epi32(POWER_ON));
	return _mm_or_si128(spark, _mm_and_si128(voids, switching));
}

// False only when the scan would change nothing: no spark around and no void whose life switches this one. While
// nothing changes, every neighbour sees the same life, so the one it has now decides. The own pixel is looked at
// too, and an empty entry looks at slot 0: either only ever makes a needless yes.
bool AnyNeighbourMayTouch(const Particle* parts, PositionMapRows pmap, int x, int y, int life)
{
	static_assert(SCAN_RADIUS == 2);
	return neighbourhood::AnyLaneOfTheSquareOfTwo(
		pmap, x, y, [&](__m128i entries) { return MayTouch(parts, entries, life); });
}
}

int Element_PVOD::update(Simulation*, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	int& life = parts[i].life;
	if (life != POWER_ON && life > 0)
	{
		life--;
	}
	if (!AnyNeighbourMayTouch(parts, pmap, x, y, life))
	{
		return 0;
	}
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if (!dx && !dy)
			{
				continue;
			}
			if (PmapType(entry) == PT_SPRK)
			{
				TouchSpark(life, parts[PmapIndex(entry)]);
			}
			else if (PmapType(entry) == PT_PVOD)
			{
				TouchVoid(life, parts[PmapIndex(entry)]);
			}
		}
	}
	return 0;
}

int Element_PVOD::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int&, int&, int&, int&,
	int&, int&)
{
	colr += std::min(particle->life, POWER_ON) * GLOW_STEP;
	return 0;
}
