// ELEC: the electron, a fast energy particle that sparks, splits and excites what it meets.
#include "simulation/elements/ELEC.h"

#include <array>
#include <cmath>
#include <cstdint>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

void Element::Element_ELEC()
{
	Identifier = "DEFAULT_PT_ELEC";
	Name = "ELEC";
	Colour = 0xDFEFFF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 1.0f;
	Collision = -0.99f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 251;
	DefaultProperties.temp = 495.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Description = "Electrons. Sparks electronics, reacts with NEUT and WATR.";
	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_ELEC::update;
	Graphics = &Element_ELEC::graphics;
	Create = &Element_ELEC::create;
}

namespace
{
constexpr int REACH = 2;
constexpr int LIFE = 680;
constexpr float SPEED = 2.0f;
constexpr float RADIANS_PER_DEGREE = 0.017453279f;
constexpr int EMBER_LIFE = 50;
constexpr float EMBER_HEAT_SHARE = 0.8f;
constexpr int EMBER_SPEED = 10;
constexpr int PROTON_INERT = 1;
constexpr int HEAVY_WATER_CAPACITY = 6000;
constexpr int OXYGEN_CHANCE = 3;
constexpr int CRYSTAL_EXCITEMENT_MIN = 5;
constexpr int CRYSTAL_EXCITEMENT_MAX = 9;
constexpr int EXOTIC_EXCITEMENT = 5;
constexpr int EXOTIC_LIFE = 1000;
// Noble gas this hot is ionised and is not sparked.
constexpr double NOBLE_GAS_IONISED = 2273.15;
constexpr int GLOW = 70;

bool IsWater(int t)
{
	return t == PT_WATR || t == PT_DSTW || t == PT_SLTW || t == PT_CBNW;
}

void Shatter(Simulation* sim, float temperature, int gx, int gy)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int ex = gx - 1; ex <= gx + 1; ex++)
	{
		for (int ey = gy - 1; ey <= gy + 1; ey++)
		{
			if (ex < 0 || ey < 0 || ex >= XRES || ey >= YRES)
			{
				continue;
			}
			int k = sim->CreatePart(-1, ex, ey, PT_EMBR);
			if (k == -1)
			{
				continue;
			}
			Particle& ember = sim->parts[k];
			ember.tmp = 0;
			ember.life = EMBER_LIFE;
			ember.temp = EMBER_HEAT_SHARE * temperature;
			ember.vx = float(random.Between(-EMBER_SPEED, EMBER_SPEED));
			ember.vy = float(random.Between(-EMBER_SPEED, EMBER_SPEED));
		}
	}
}

// Acts on particle n at (nx, ny); true when the electron is used up by it.
bool React(Simulation* sim, const Particle& electron, int n, int nx, int ny)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& neighbour = sim->parts[n];
	int t = neighbour.type;
	if (t == PT_GLAS)
	{
		Shatter(sim, electron.temp, nx, ny);
		return true;
	}
	if (t == PT_NEUT || (t == PT_PROT && !(neighbour.tmp2 & PROTON_INERT)))
	{
		sim->ChangePartType(n, nx, ny, PT_H2);
		if (neighbour.type)
		{
			neighbour.life = 0;
			neighbour.ctype = 0;
		}
		return true;
	}
	if (t == PT_DEUT)
	{
		if (neighbour.life < HEAVY_WATER_CAPACITY)
		{
			neighbour.life++;
		}
		neighbour.temp = 0.0f;
		return true;
	}
	if (IsWater(t))
	{
		sim->CreatePart(n, nx, ny, random.Chance(1, OXYGEN_CHANCE) ? PT_O2 : PT_H2);
		return true;
	}
	if (t == PT_LCRY)
	{
		neighbour.tmp2 = random.Between(CRYSTAL_EXCITEMENT_MIN, CRYSTAL_EXCITEMENT_MAX);
		return false;
	}
	if (t == PT_EXOT)
	{
		neighbour.tmp2 = SaturatedSum(neighbour.tmp2, EXOTIC_EXCITEMENT);
		neighbour.life = EXOTIC_LIFE;
		return false;
	}
	bool conducts = sim->elements[t].Properties & PROP_CONDUCTS;
	if (conducts && (t != PT_NBLE || double(electron.temp) < NOBLE_GAS_IONISED))
	{
		sim->CreatePart(-1, nx, ny, PT_SPRK);
		return true;
	}
	return false;
}

// The elements React looks at by kind, whatever their properties; any other it acts on only where it conducts.
constexpr std::array<bool, PT_NUM> SEEN_BY_KIND = [] {
	std::array<bool, PT_NUM> seen{};
	for (int t : {PT_GLAS, PT_NEUT, PT_PROT, PT_DEUT, PT_WATR, PT_DSTW, PT_SLTW, PT_CBNW, PT_LCRY, PT_EXOT})
	{
		seen[t] = true;
	}
	return seen;
}();

// False where React would return false and change nothing; so that the scan waits on no branch, an empty pixel
// looks at the record of slot 0, whose kind then counts for nothing. record is the entry's particle.
bool MayReact(const Simulation* sim, const Particle& record, uint32_t entry)
{
	int t = record.type;
	return (entry != 0) & (SEEN_BY_KIND[t] | bool(sim->elements[t].Properties & PROP_CONDUCTS));
}

constexpr int SIDE = 2 * REACH + 1;
// A row of the square, padded to two vectors' worth.
constexpr int ROW_LENGTH = 8;

// The square centred on (x, y), row by row from y - REACH and column by column from x - REACH: in each pixel the
// particle, else the energy particle there, and the byte offset of its record in the particle array.
struct Square
{
	uint32_t entries[SIDE][ROW_LENGTH];
	uint32_t offsets[SIDE][ROW_LENGTH];

	const Particle& Record(const Particle* parts, int row, int column) const
	{
		return *reinterpret_cast<const Particle*>(reinterpret_cast<const char*>(parts) + offsets[row][column]);
	}
};

// The offset of the record of a particle index: index × 56 as index × 64 - index × 8, which fits 32 bits for every
// index of the array.
static_assert(sizeof(Particle) == 56 && uint64_t(MAX_PARTICLES) * 64 < (uint64_t(1) << 32));
__m128i RecordOffsets(__m128i entries)
{
	__m128i indices = _mm_srli_epi32(entries, PMAPBITS);
	return _mm_sub_epi32(_mm_slli_epi32(indices, 6), _mm_slli_epi32(indices, 3));
}

// Four columns of a row are read as one vector of each map and chosen between by a mask, the fifth one by one.
void ReadSquare(const Simulation* sim, PositionMapRows pmap, int x, int y, Square& square)
{
	static_assert(SIDE == 5);
	for (int row = 0; row < SIDE; row++)
	{
		const uint32_t* particles = pmap[y - REACH + row] + (x - REACH);
		const uint32_t* photons = sim->photons[y - REACH + row] + (x - REACH);
		__m128i particle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(particles));
		__m128i photon = _mm_loadu_si128(reinterpret_cast<const __m128i*>(photons));
		__m128i empty = _mm_cmpeq_epi32(particle, _mm_setzero_si128());
		__m128i entries = _mm_or_si128(particle, _mm_and_si128(photon, empty));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(square.entries[row]), entries);
		_mm_storeu_si128(reinterpret_cast<__m128i*>(square.offsets[row]), RecordOffsets(entries));
		uint32_t last = particles[4] | (photons[4] & (particles[4] ? 0u : ~0u));
		square.entries[row][4] = last;
		square.offsets[row][4] = uint32_t(PmapIndex(last)) * uint32_t(sizeof(Particle));
	}
}
}

int Element_ELEC::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	// A reaction that changes nothing changes no map either, so the square read once holds for the whole scan.
	Square square;
	ReadSquare(sim, pmap, x, y, square);
	// Once electrons have moved, their neighbours' records lie anywhere in the particle array: asking for all of
	// them first lets the loads overlap.
#pragma GCC unroll 5
	for (int row = 0; row < SIDE; row++)
	{
#pragma GCC unroll 5
		for (int column = 0; column < SIDE; column++)
		{
			__builtin_prefetch(&square.Record(parts, row, column));
		}
	}
#pragma GCC unroll 5
	for (int dx = -REACH; dx <= REACH; dx++)
	{
#pragma GCC unroll 5
		for (int dy = -REACH; dy <= REACH; dy++)
		{
			int row = dy + REACH;
			int column = dx + REACH;
			uint32_t entry = square.entries[row][column];
			if (MayReact(sim, square.Record(parts, row, column), entry) &&
				React(sim, parts[i], PmapIndex(entry), x + dx, y + dy))
			{
				sim->KillPart(i);
				return 1;
			}
		}
	}
	return 0;
}

int Element_ELEC::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int& colr, int& colg, int& colb,
	int& firea, int& firer, int& fireg, int& fireb)
{
	firea = GLOW;
	firer = colr;
	fireg = colg;
	fireb = colb;
	pixelMode |= FIRE_ADD;
	return 0;
}

void Element_ELEC::create(Simulation* sim, int i, int, int, int, int)
{
	float angle = float(RandomGenerator::Instance().Between(0, 359)) * RADIANS_PER_DEGREE;
	Particle& electron = sim->parts[i];
	electron.life = LIFE;
	electron.vx = SPEED * std::cos(angle);
	electron.vy = SPEED * std::sin(angle);
}
