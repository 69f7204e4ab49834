// DLAY: the delay. Connected delays share one countdown, so a chain fires as one.
#include "simulation/elements/DLAY.h"

#include <algorithm>
#include <limits>

#include <emmintrin.h>

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_DLAY()
{
	Identifier = "DEFAULT_PT_DLAY";
	Name = "DLAY";
	Colour = 0x753590;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Conducts with temperature-dependent delay. (use HEAT/COOL).";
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
	HeatConduct = 0;
	DefaultProperties.temp = 277.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_DLAY::update;
	Graphics = &Element_DLAY::graphics;
}

namespace
{
constexpr float COLDEST = 274.15f;
// One frame of delay per kelvin above this temperature.
constexpr float NO_DELAY_TEMPERATURE = 272.65f;
constexpr double PERCENT_ZERO_TEMPERATURE = 273.15;
constexpr int SCAN_RADIUS = 2;
constexpr int SPARK_FRAMES_MAX = 3;
// The percentage saturates where adding it to a colour would leave the int range.
constexpr int PERCENTAGE_LIMIT = std::numeric_limits<int>::max() - 255;

bool Insulated(const Simulation* sim, int i, int n)
{
	return sim->TypeBetween(i, n, PT_INSL) == PT_INSL;
}

void MeetDelay(Particle& self, int i, Particle& other, int n)
{
	bool updatesLater = n > i;
	if (self.life && !other.life)
	{
		other.life = self.life + (updatesLater ? 1 : 0);
	}
	else if (!self.life && other.life)
	{
		self.life = other.life - (updatesLater ? 1 : 0);
	}
}

// Each neighbour sees the life that the neighbours before it left; old is the life before this frame's step.
void MeetAround(Simulation* sim, int i, int x, int y, int old, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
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
			Particle& other = parts[n];
			// The insulator test reads the neighbour's position: it is left for the neighbours that would act.
			switch (PmapType(entry))
			{
			case PT_SPRK:
				if (!self.life && other.life >= 1 && other.life <= SPARK_FRAMES_MAX && other.ctype == PT_PSCN &&
					!Insulated(sim, i, n))
				{
					self.life = TruncateToInt(self.temp - NO_DELAY_TEMPERATURE);
				}
				break;
			case PT_DLAY:
				if (!self.life != !other.life && !Insulated(sim, i, n))
				{
					MeetDelay(self, i, other, n);
				}
				break;
			case PT_NSCN:
				if (old == 1 && !Insulated(sim, i, n))
				{
					sim->CreatePart(-1, x + dx, y + dy, PT_SPRK);
				}
				break;
			default:
				break;
			}
		}
	}
}

// Whether the scan of the square may change anything, read from its neighbours' types and lives: a fresh silicon
// spark only starts a delay that has ended, a delay only meets one of which exactly one has ended, and an NSCN is
// only sparked as the delay ends. While nothing changes, every neighbour sees the life the delay has now, so that one
// decides. The own pixel is looked at too, which never differs from itself, and an empty entry is of no type that
// acts.
bool AnyNeighbourMayAct(const Particle* parts, PositionMapRows pmap, int x, int y, int life, int old)
{
	static_assert(SCAN_RADIUS == 2);
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i zero = _mm_setzero_si128();
	const __m128i ended = life ? zero : _mm_set1_epi32(-1);
	const __m128i ending = old == 1 ? _mm_set1_epi32(-1) : zero;
	return neighbourhood::AnyLaneOfTheSquareOfTwo(pmap, x, y, [&](__m128i entries) {
		__m128i types = _mm_and_si128(entries, typeMask);
		__m128i endedAround = _mm_cmpeq_epi32(neighbourhood::LivesOfFour(parts, entries), zero);
		__m128i delays =
			_mm_and_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_DLAY)), _mm_xor_si128(endedAround, ended));
		__m128i sparks = _mm_and_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_SPRK)), ended);
		__m128i silicon = _mm_and_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_NSCN)), ending);
		return _mm_or_si128(delays, _mm_or_si128(sparks, silicon));
	});
}
}

int Element_DLAY::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int old = self.life;
	if (self.life > 0)
	{
		self.life--;
	}
	if (self.temp <= COLDEST)
	{
		self.temp = COLDEST;
	}
	if (AnyNeighbourMayAct(parts, pmap, x, y, self.life, old))
	{
		MeetAround(sim, i, x, y, old, parts, pmap);
	}
	return 0;
}

int Element_DLAY::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	double above = particle->temp - PERCENT_ZERO_TEMPERATURE;
	if (!(above > 0.0))
	{
		return 0;
	}
	double percentage = double(float(particle->life)) / above * 100.0;
	int shown = int(std::clamp(percentage, double(-PERCENTAGE_LIMIT), double(PERCENTAGE_LIMIT)));
	colr += shown;
	colg += shown;
	colb += shown;
	return 0;
}
