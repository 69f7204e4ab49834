// ACID: a liquid that eats through almost everything, using itself up as it goes.
#include "simulation/elements/ACID.h"

#include <algorithm>
#include <cstdint>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

void Element::Element_ACID()
{
	Identifier = "DEFAULT_PT_ACID";
	Name = "ACID";
	Colour = 0xED55FF;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 40;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x1FE001FE;
	Weight = 10;
	HeatConduct = 34;
	Description = "Dissolves almost everything.";
	Properties = TYPE_LIQUID | PROP_DEADLY;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_ACID::update;
	Graphics = &Element_ACID::graphics;
	DefaultProperties.life = 75;
}

namespace
{
constexpr int REACH = 2;
constexpr int FLARE_LIFE = 4;
constexpr int CAUSTIC_CHANCE = 250;
constexpr int CAUSTIC_LIFE_MIN = 25;
constexpr int CAUSTIC_LIFE_MAX = 74;
// Below this strength any contact destroys the acid; at it, a failed dissolving does.
constexpr int WEAK_LIFE = 50;
constexpr int DISSOLVING_CHANCE_DENOMINATOR = 1000;
// Dissolving heats the acid by (60 - hardness) × 7, never less than nothing.
constexpr int64_t HEATING_HARDNESS = 60;
constexpr int64_t HEATING_FACTOR = 7;
constexpr int EXCHANGE_TRIES = 2;

// Colour: s = max(1, 3 × min(life, 75) - 147), added four, one and two times to red, green and blue.
constexpr int BRIGHTEST_LIFE = 75;
constexpr int BRIGHTNESS_PER_LIFE = 3;
constexpr int BRIGHTNESS_OFFSET = 147;

bool Ignites(int t)
{
	return t == PT_PLEX || t == PT_GUNP || t == PT_NITR || t == PT_RBDM || t == PT_LRBD;
}

enum class Outcome
{
	Goes,     // the acid removed itself: its update ends
	Carries,  // the scan goes on
};

Outcome Ignite(Simulation* sim, int i, int x, int y, int n, int nx, int ny)
{
	Particle* parts = sim->parts.get();
	sim->ChangePartType(i, x, y, PT_FIRE);
	bool selfKept = parts[i].type != 0;
	sim->ChangePartType(n, nx, ny, PT_FIRE);
	// A change into a disabled FIRE removes the particle; a free slot's life links the free list.
	if (parts[n].type)
	{
		parts[n].life = FLARE_LIFE;
	}
	if (!selfKept)
	{
		return Outcome::Goes;
	}
	parts[i].life = FLARE_LIFE;
	return Outcome::Carries;
}

Outcome TurnSteamCaustic(Simulation* sim, int i, int x, int y, int n)
{
	RandomGenerator& random = RandomGenerator::Instance();
	if (!random.Chance(1, CAUSTIC_CHANCE))
	{
		return Outcome::Carries;
	}
	Particle& self = sim->parts[i];
	sim->ChangePartType(i, x, y, PT_CAUS);
	bool kept = self.type != 0;
	int life = random.Between(CAUSTIC_LIFE_MIN, CAUSTIC_LIFE_MAX);
	if (kept)
	{
		self.life = life;
	}
	sim->KillPart(n);
	return kept ? Outcome::Carries : Outcome::Goes;
}

Outcome Dissolve(Simulation* sim, int i, int n, int rt)
{
	Particle& self = sim->parts[i];
	if (self.life < WEAK_LIFE)
	{
		sim->KillPart(i);
		return Outcome::Goes;
	}
	int hardness = sim->elements[rt].Hardness;
	if (RandomGenerator::Instance().Chance(hardness, DISSOLVING_CHANCE_DENOMINATOR))
	{
		// Glass midway between the two shields what lies behind it.
		if (sim->TypeBetween(i, n, PT_GLAS) != PT_GLAS)
		{
			self.life--;
			self.temp += float(std::max((HEATING_HARDNESS - hardness) * HEATING_FACTOR, int64_t(0)));
			sim->KillPart(n);
		}
		return Outcome::Carries;
	}
	if (self.life == WEAK_LIFE)
	{
		sim->KillPart(i);
		return Outcome::Goes;
	}
	return Outcome::Carries;
}

Outcome React(Simulation* sim, int i, int x, int y, int n, int rt, int nx, int ny)
{
	switch (rt)
	{
	case PT_ACID:
	case PT_CAUS:
		return Outcome::Carries;
	case PT_WTRV:
		return TurnSteamCaustic(sim, i, x, y, n);
	case PT_CLNE:
	case PT_PCLN:
		if (sim->parts[i].life <= WEAK_LIFE)
		{
			sim->KillPart(i);
			return Outcome::Goes;
		}
		return Outcome::Carries;
	default:
		if (Ignites(rt))
		{
			return Ignite(sim, i, x, y, n, nx, ny);
		}
		return Dissolve(sim, i, n, rt);
	}
}

// Whether the square holds anything but acid and caustic gas, which acid leaves alone. Most acid touches only
// itself, and then its scan changes nothing; the particle's own pixel is looked at too, which only ever sends a
// doubtful square to the full scan.
bool AnythingToReactWith(PositionMapRows pmap, int x, int y)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i inert = _mm_set1_epi32(-1);
	for (int ry = -REACH; ry <= REACH; ry++)
	{
		const uint32_t* row = pmap[y + ry];
		// Two overlapping runs of four entries cover the square's five columns.
		for (int first : {x - REACH, x - REACH + 1})
		{
			__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first));
			__m128i types = _mm_and_si128(entries, typeMask);
			__m128i empty = _mm_cmpeq_epi32(entries, _mm_setzero_si128());
			inert = _mm_and_si128(inert, _mm_or_si128(empty, _mm_or_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_ACID)), _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_CAUS)))));
		}
	}
	return _mm_movemask_epi8(inert) != 0xFFFF;
}

// The acid's reactions with the square around it, in the scan's order, until one removes the acid.
Outcome ReactAround(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	for (int rx = -REACH; rx <= REACH; rx++)
	{
		for (int ry = -REACH; ry <= REACH; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			if (React(sim, i, x, y, PmapIndex(entry), PmapType(entry), x + rx, y + ry) == Outcome::Goes)
			{
				return Outcome::Goes;
			}
		}
	}
	return Outcome::Carries;
}

// Strength flows to a weaker acid: one unit when they differ by one, else half the difference. Stored lives
// may be anything, so the difference is taken in 64 bits.
void ExchangeStrength(Particle* parts, Particle& self, int x, int y, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int attempt = 0; attempt < EXCHANGE_TRIES; attempt++)
	{
		int rx = random.Between(-REACH, REACH);
		int ry = random.Between(-REACH, REACH);
		uint32_t entry = pmap[y + ry][x + rx];
		if ((!rx && !ry) || PmapType(entry) != PT_ACID)
		{
			continue;
		}
		Particle& other = parts[PmapIndex(entry)];
		if (std::max(other.life, 0) >= self.life)
		{
			continue;
		}
		int64_t difference = int64_t(self.life) - int64_t(other.life);
		int64_t moved = difference == 1 ? 1 : difference / 2;
		other.life = int32_t(other.life + moved);
		self.life = int32_t(self.life - moved);
	}
}
}

int Element_ACID::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (AnythingToReactWith(pmap, x, y) && ReactAround(sim, i, x, y, pmap) == Outcome::Goes)
	{
		return 1;
	}
	ExchangeStrength(parts, parts[i], x, y, pmap);
	return 0;
}

int Element_ACID::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	// Lives below 0 give the same 1 as any life up to 49, and keep the product in range.
	int strength =
		std::max(1, BRIGHTNESS_PER_LIFE * std::clamp(particle->life, 0, BRIGHTEST_LIFE) - BRIGHTNESS_OFFSET);
	colr += 4 * strength;
	colg += strength;
	colb += 2 * strength;
	pixelMode |= PMODE_BLUR;
	return 0;
}
