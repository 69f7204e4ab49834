// DTEC: the detector. It watches a square for its element and passes the colour of light it sees to FILT lines.
#include "simulation/elements/DTEC.h"

#include <algorithm>

#include <emmintrin.h>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FilterLine.h"
#include "simulation/elements/SensorSpark.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_DTEC()
{
	Identifier = "DEFAULT_PT_DTEC";
	Name = "DTEC";
	Colour = 0xFE720F;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Detector, creates a spark when something with its ctype is nearby.";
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
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_DTEC::update;
	CtypeDraw = &Element::ctypeDrawVariantInTmp;
	DefaultProperties.tmp2 = 2;
}

namespace
{
constexpr int ERASING_RAY = 2;

// The detector's element and, for LIFE, the rule it looks for (0 for any), read once before its scan.
struct Wanted
{
	int type;
	int lifeRule;
};

bool Matches(const Wanted& wanted, const Particle& found)
{
	if (found.type != wanted.type)
	{
		return false;
	}
	return found.type != PT_LIFE || !wanted.lifeRule || found.ctype == wanted.lifeRule;
}

bool CarriesLight(const Particle& found)
{
	return found.type == PT_PHOT || (found.type == PT_BRAY && found.tmp != ERASING_RAY);
}

// What the detector sees in its square: whether its element is there, and the light it passes on, which is the
// last light in the order of columns and then rows.
struct Sight
{
	bool matched = false;
	const Particle* light = nullptr;
};

// Scans the square backwards, so that the first light met is the one passed on and the scan can stop once both
// are known.
Sight Look(const Simulation* sim, const Particle* parts, const Particle& self, int x, int y, int range,
	PositionMapRows pmap)
{
	Sight sight;
	Wanted wanted{self.ctype, self.tmp};
	int firstX = std::max(x - range, 0);
	int firstY = std::max(y - range, 0);
	for (int cx = std::min(x + range, XRES - 1); cx >= firstX; cx--)
	{
		for (int cy = std::min(y + range, YRES - 1); cy >= firstY; cy--)
		{
			uint32_t entry = pmap[cy][cx];
			if (!entry)
			{
				entry = sim->photons[cy][cx];
			}
			if (!entry || (cx == x && cy == y))
			{
				continue;
			}
			const Particle& found = parts[PmapIndex(entry)];
			if (found.type != wanted.type && found.type != PT_PHOT && found.type != PT_BRAY)
			{
				continue;
			}
			sight.matched = sight.matched || Matches(wanted, found);
			if (!sight.light && CarriesLight(found))
			{
				sight.light = &found;
			}
			if (sight.matched && sight.light)
			{
				return sight;
			}
		}
	}
	return sight;
}

// Which of four position-map entries hold a particle that the scan looks at, by the particles' own types, as the
// scan reads them.
__m128i LookedAtOfFour(const Particle* parts, __m128i entries, __m128i wanted)
{
	__m128i types = neighbourhood::TypesOfFour(parts, entries);
	__m128i light = _mm_or_si128(
		_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_PHOT)), _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_BRAY)));
	__m128i looked = _mm_or_si128(_mm_cmpeq_epi32(types, wanted), light);
	return _mm_andnot_si128(_mm_cmpeq_epi32(entries, _mm_setzero_si128()), looked);
}

__m128i Occupied(__m128i entries)
{
	return _mm_andnot_si128(_mm_cmpeq_epi32(entries, _mm_setzero_si128()), _mm_set1_epi32(-1));
}

// False only when the scan of a square of radius 2 that lies wholly inside the field would see nothing: no energy
// particle anywhere in it, and no particle of the detector's element, photon or ray. The own pixel is looked at
// too, which only ever sends a doubtful square to the full scan.
bool MaySeeInTheSquareOfTwo(const Simulation* sim, const Particle* parts, const Particle& self, int x, int y, int range,
	PositionMapRows pmap)
{
	static_assert(XRES > 4 && YRES > 4);
	if (range != 2 || x < 2 || y < 2 || x > XRES - 3 || y > YRES - 3)
	{
		return true;
	}
	const __m128i wanted = _mm_set1_epi32(self.ctype);
	return neighbourhood::AnyLaneOfTheSquareOfTwo(sim->photons.get(), x, y, Occupied) ||
		neighbourhood::AnyLaneOfTheSquareOfTwo(
			pmap, x, y, [&](__m128i entries) { return LookedAtOfFour(parts, entries, wanted); });
}
}

int Element_DTEC::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int range = BeginSensorFrame(sim, i, x, y, self);
	if (!MaySeeInTheSquareOfTwo(sim, parts, self, x, y, range, pmap))
	{
		return 0;
	}
	Sight sight = Look(sim, parts, self, x, y, range, pmap);
	if (sight.matched)
	{
		self.life = 1;
	}
	if (sight.light)
	{
		WriteFilterLines(sim, x, y, sight.light->ctype);
	}
	return 0;
}
