// VIRS: the liquid virus, and the update that all three virus forms share.
#include "simulation/elements/VIRS.h"

#include <bit>
#include <cstdint>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/ParticleOffsets.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

void Element::Element_VIRS()
{
	Identifier = "DEFAULT_PT_VIRS";
	Name = "VIRS";
	Description = "Virus. Turns everything it touches into virus.";
	Colour = 0xFE11F6;
	MenuSection = SC_LIQUID;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_DEADLY;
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
	Weight = 31;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 305.0f;
	LowTemperatureTransition = PT_VRSS;
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_VRSG;
	Update = &Element_VIRS::update;
	Graphics = &Element_VIRS::graphics;
	DefaultProperties.temp = 345.15f;
	DefaultProperties.pavg1 = 250.0f;
}

namespace
{
// The low bits of one 31-bit draw decide the cheap events: bit 0 the cure's step, three bits each ageing step
// and infection attempt, two bits the cure's spread and the soap's use.
constexpr int CURE_STEP_MASK = 1;
constexpr int EVENT_MASK = 7;
constexpr int EVENT_BITS = 3;
constexpr int SPREAD_MASK = 3;

constexpr float CURE_FROM_SOAP = 10.0f;
constexpr float CURE_SPREAD_NEAR = 1.0f;
constexpr float CURE_SPREAD_FAR = 2.0f;
constexpr float PLASMA_PRESSURE_OFFSET = 10.0f;
constexpr int PLASMA_CHANCE_DENOMINATOR = 100;

// An infected particle takes the form that suits its temperature.
constexpr float SOLID_BELOW = 305.0f;
constexpr float GAS_ABOVE = 673.0f;

bool IsVirus(int t)
{
	return t == PT_VIRS || t == PT_VRSS || t == PT_VRSG;
}

int FormFor(float temp)
{
	if (temp < SOLID_BELOW)
	{
		return PT_VRSS;
	}
	return temp > GAS_ABOVE ? PT_VRSG : PT_VIRS;
}

// The cure's countdown; at its end the particle turns back into what it was before, or goes when it was
// always a virus. Out of line: few viruses are being cured, and the rest do not save the registers it needs.
[[gnu::noinline]] void StepCure(Simulation* sim, Particle& self, int i, int x, int y, int r)
{
	if (!(r & CURE_STEP_MASK))
	{
		self.pavg0 -= 1.0f;
	}
	if (self.pavg0 != 0.0f)
	{
		return;
	}
	sim->ChangePartType(i, x, y, self.tmp2);
	if (self.type)
	{
		self.tmp2 = 0;
		self.pavg0 = 0.0f;
		self.pavg1 = 0.0f;
	}
}

// The lanes of one row of four entries that hold neighbours, and the neighbours of that row which make the scan
// below act whatever their cure: all but empty pixels, diamond and viruses, and any under a PROT. Always inline:
// called for each of three rows, it would take its vectors through the stack.
[[gnu::always_inline]] inline __m128i RowActsUncured(__m128i entries, __m128i photonEntries, __m128i neighbourLanes)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i types = _mm_and_si128(entries, typeMask);
	__m128i virus = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_VIRS)),
									 _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_VRSS))),
		_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_VRSG)));
	__m128i calm = _mm_or_si128(
		virus, _mm_or_si128(_mm_cmpeq_epi32(entries, _mm_setzero_si128()), _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_DMND))));
	__m128i proton = _mm_cmpeq_epi32(_mm_and_si128(photonEntries, typeMask), _mm_set1_epi32(PT_PROT));
	return _mm_and_si128(_mm_or_si128(_mm_andnot_si128(calm, neighbourLanes), proton), neighbourLanes);
}

// Whether any of the eight neighbours' particles, of whatever element, holds a cure; a cure of either zero is none,
// as pavg0 != 0 says. Met only where every neighbour is empty, diamond or a virus: the cures of the few that are no
// virus (an empty pixel's is slot 0's) can only turn the answer into a needless yes.
bool AnyNeighbourCure(const Particle* parts, const NeighbourRows& rows)
{
	alignas(16) uint32_t offsets[3][4];
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets[0]), ParticleWordOffsets(rows.above));
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets[1]), ParticleWordOffsets(rows.own));
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets[2]), ParticleWordOffsets(rows.below));
	auto cureBits = [&](int row, int lane) {
		return std::bit_cast<uint32_t>(ParticleAtWords(parts, offsets[row][lane]).pavg0);
	};
	uint32_t cures = cureBits(0, 0) | cureBits(0, 1) | cureBits(0, 2) | cureBits(1, 0) | cureBits(1, 2) |
		cureBits(2, 0) | cureBits(2, 1) | cureBits(2, 2);
	return (cures << 1) != 0;
}

// False only when the scan below would do nothing but draw for the own pixel: every neighbour is empty, diamond or
// a virus without a cure, and none lies under a PROT. The cures are read only once the rest has said no, which in a
// cloud of virus it does.
bool AnyNeighbourMayAct(const Simulation* sim, const Particle* parts, PositionMapRows pmap, int x, int y)
{
	const __m128i outerLanes = _mm_set_epi32(0, -1, -1, -1);
	const __m128i ownLanes = _mm_set_epi32(0, -1, 0, -1);
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	NeighbourRows photons = ReadNeighbourRows(sim->photons.get(), x, y);
	__m128i acts = _mm_or_si128(_mm_or_si128(RowActsUncured(rows.above, photons.above, outerLanes),
									RowActsUncured(rows.own, photons.own, ownLanes)),
		RowActsUncured(rows.below, photons.below, outerLanes));
	return _mm_movemask_epi8(acts) || AnyNeighbourCure(parts, rows);
}

void Infect(Simulation* sim, const Particle& self, int n, int nx, int ny)
{
	Particle& neighbour = sim->parts[n];
	neighbour.tmp2 = neighbour.type;
	neighbour.pavg0 = 0.0f;
	neighbour.pavg1 = self.pavg1 != 0.0f ? self.pavg1 + 1.0f : 0.0f;
	sim->ChangePartType(n, nx, ny, FormFor(neighbour.temp));
}
}

namespace
{
// A virus beside something that may act on it, out of line: the registers the neighbours' rules need are not saved
// for the tests that most of a cloud of it ends with. r holds the draw the neighbours before the own pixel share.
[[gnu::noinline]] int MeetNeighbours(Simulation* sim, Particle& self, int i, int x, int y, int s, int r, Particle* parts,
	PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				// The neighbours after the own pixel share a fresh draw.
				r = random();
				continue;
			}
			int nx = x + rx;
			int ny = y + ry;
			uint32_t entry = pmap[ny][nx];
			if (!entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int rt = PmapType(entry);
			if (IsVirus(rt) && parts[n].pavg0 != 0.0f)
			{
				self.pavg0 = parts[n].pavg0 + ((r & SPREAD_MASK) ? CURE_SPREAD_FAR : CURE_SPREAD_NEAR);
				return 0;
			}
			if (rt == PT_SOAP)
			{
				self.pavg0 += CURE_FROM_SOAP;
				if (!(r & SPREAD_MASK))
				{
					sim->KillPart(n);
				}
				return 0;
			}
			if (rt == PT_PLSM)
			{
				if (s && random.Chance(TruncateToInt(sim->pressureMap[ny / CELL][nx / CELL] + PLASMA_PRESSURE_OFFSET),
							 PLASMA_CHANCE_DENOMINATOR))
				{
					sim->CreatePart(i, x, y, PT_PLSM);
					return 1;
				}
				continue;
			}
			if (rt != PT_DMND && !IsVirus(rt))
			{
				if (!(r & EVENT_MASK))
				{
					Infect(sim, self, n, nx, ny);
				}
				r >>= EVENT_BITS;
				continue;
			}
			if (PmapType(sim->photons[ny][nx]) == PT_PROT)
			{
				self.pavg1 = 0.0f;
			}
		}
	}
	return 0;
}
}

int Element_VIRS::update(Simulation* sim, int i, int x, int y, int s, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	int r = random();
	if (self.pavg0 != 0.0f)
	{
		StepCure(sim, self, i, x, y, r);
		return 0;
	}
	if (self.pavg1 != 0.0f)
	{
		if (!(r & EVENT_MASK))
		{
			float before = self.pavg1;
			self.pavg1 -= 1.0f;
			if (before <= 1.0f)
			{
				sim->KillPart(i);
				return 1;
			}
		}
		r >>= EVENT_BITS;
	}
	if (!AnyNeighbourMayAct(sim, parts, pmap, x, y))
	{
		// The draw the own pixel makes for the neighbours after it.
		random();
		return 0;
	}
	return MeetNeighbours(sim, self, i, x, y, s, r, parts, pmap);
}

int Element_VIRS::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int&, int&, int&,
	int&)
{
	pixelMode |= PMODE_BLUR | NO_DECO;
	return 1;
}
