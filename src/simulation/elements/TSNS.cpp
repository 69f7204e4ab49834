// TSNS: the temperature sensor, comparing its temperature with that of the particles around it.
#include "simulation/elements/TSNS.h"

#include <algorithm>

#include <emmintrin.h>

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FilterLine.h"
#include "simulation/elements/SensedBox.h"
#include "simulation/elements/SensorSpark.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_TSNS()
{
	Identifier = "DEFAULT_PT_TSNS";
	Name = "TSNS";
	Description = "Temperature sensor, creates a spark when there's a nearby particle with a greater temperature.";
	Colour = 0xFD00D5;
	MenuSection = SC_SENSOR;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.96f;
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
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_TSNS::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.tmp2 = 2;
}

namespace
{
constexpr int FIRE_WHEN_GREATER = 0;
constexpr int WRITE_TO_FILT = 1;
constexpr int FIRE_WHEN_SMALLER = 2;
constexpr uint32_t FILT_NUMBER_BASE = 0x10000000;

using sensing::BoxAround;
using sensing::ParticleAt;
using sensing::SensedBox;

bool Sensed(int t)
{
	return t != PT_TSNS && t != PT_METL;
}

// Whether any sensed particle around is hotter (or, for a sensor firing on smaller, colder) than the sensor: the
// first one found settles it, as the spark it makes is the same for every other.
template<bool greater>
bool SensesTemperature(const Simulation* sim, int x, int y, const SensedBox& box, float temp)
{
	for (int cx = box.firstX; cx <= box.lastX; cx++)
	{
		for (int cy = box.firstY; cy <= box.lastY; cy++)
		{
			const Particle* other = cx != x || cy != y ? ParticleAt(sim, cx, cy) : nullptr;
			if (other && Sensed(other->type) && (greater ? other->temp > temp : other->temp < temp))
			{
				return true;
			}
		}
	}
	return false;
}

// The particle whose temperature the sensor writes: the last one, in the scan's order of columns and then rows,
// that is neither a filter nor a sensor; found first by scanning backwards.
const Particle* WrittenParticle(const Simulation* sim, int x, int y, const SensedBox& box)
{
	for (int cx = box.lastX; cx >= box.firstX; cx--)
	{
		for (int cy = box.lastY; cy >= box.firstY; cy--)
		{
			const Particle* other = cx != x || cy != y ? ParticleAt(sim, cx, cy) : nullptr;
			if (other && other->type != PT_FILT && other->type != PT_TSNS)
			{
				return other;
			}
		}
	}
	return nullptr;
}

// Which of four position-map entries hold a sensed particle, by the particles' own types, as the scan reads them.
__m128i SensedOfFour(const Particle* parts, __m128i entries)
{
	const __m128i zero = _mm_setzero_si128();
	__m128i types = neighbourhood::TypesOfFour(parts, entries);
	__m128i unsensed = _mm_or_si128(
		_mm_or_si128(_mm_cmpeq_epi32(entries, zero), _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_TSNS))),
		_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_METL)));
	return _mm_andnot_si128(unsensed, _mm_set1_epi32(-1));
}

__m128i Occupied(__m128i entries)
{
	return _mm_andnot_si128(_mm_cmpeq_epi32(entries, _mm_setzero_si128()), _mm_set1_epi32(-1));
}

// False only when no pixel of the box holds a sensed particle: every particle there is a sensor or metal, and no
// energy particle lies anywhere in it. The own pixel holds a sensor. The usual box, the square of radius 2, is read
// as the square's lanes; any other box at least four pixels wide row by row, and a narrower one always goes to the
// full scan.
bool AnySensedInBox(const Simulation* sim, int x, int y, const SensedBox& box)
{
	const Particle* parts = sim->parts.get();
	if (box.firstX == x - 2 && box.lastX == x + 2 && box.firstY == y - 2 && box.lastY == y + 2)
	{
		return neighbourhood::AnyLaneOfTheSquareOfTwo(sim->photons.get(), x, y, Occupied) ||
			neighbourhood::AnyLaneOfTheSquareOfTwo(
				sim->pmap.get(), x, y, [&](__m128i entries) { return SensedOfFour(parts, entries); });
	}
	if (box.lastX - box.firstX < 3)
	{
		return true;
	}
	return neighbourhood::AnyLaneOfTheBox(box.firstX, box.firstY, box.lastX, box.lastY, [&](int cx, int cy) {
		__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&sim->pmap[cy][cx]));
		__m128i photons = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&sim->photons[cy][cx]));
		return _mm_or_si128(SensedOfFour(parts, entries), Occupied(photons));
	});
}

bool Fires(const Simulation* sim, int x, int y, const SensedBox& box, const Particle& self)
{
	if (!AnySensedInBox(sim, x, y, box))
	{
		return false;
	}
	if (self.tmp == FIRE_WHEN_GREATER)
	{
		return SensesTemperature<true>(sim, x, y, box, self.temp);
	}
	return self.tmp == FIRE_WHEN_SMALLER && SensesTemperature<false>(sim, x, y, box, self.temp);
}
}

int Element_TSNS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	int range = BeginSensorFrame(sim, i, x, y, self);
	if (range < 0)
	{
		return 0;
	}
	SensedBox box = BoxAround(x, y, range);
	if (self.tmp != WRITE_TO_FILT)
	{
		if (Fires(sim, x, y, box, self))
		{
			self.life = 1;
		}
		return 0;
	}
	if (const Particle* written = WrittenParticle(sim, x, y, box))
	{
		WriteFilterLines(sim, x, y, int32_t(FILT_NUMBER_BASE + uint32_t(TruncateToInt(written->temp))));
	}
	return 0;
}
