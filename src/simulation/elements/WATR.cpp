// WATR: water, which dissolves salt, puts out fire and flares up with rubidium.
#include "simulation/elements/WATR.h"

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_WATR()
{
	Identifier = "DEFAULT_PT_WATR";
	Name = "WATR";
	Description = "Water. Conducts electricity, freezes, and extinguishes fires.";
	Colour = 0x2030D0;
	MenuSection = SC_LIQUID;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 30;
	HeatConduct = 29;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;
	Update = &Element_WATR::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 293.15f;
}

namespace
{
constexpr float RUBIDIUM_REACTION_TEMPERATURE = 285.15f;
constexpr int RUBIDIUM_FLARE_CHANCE = 100;
constexpr int RUBIDIUM_FLARE_LIFE = 4;
constexpr int QUENCHING_LOSS_CHANCE = 30;
constexpr int SALT_DISSOLVING_CHANCE = 50;
constexpr int SALT_USED_UP_CHANCE = 3;
constexpr int SALT_WATER_MIXING_CHANCE = 2000;

// The eight neighbours in the order water looks at them: column by column from the left, each from the top.
constexpr int NEIGHBOURS = 8;
constexpr int NEIGHBOUR_X[NEIGHBOURS] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int NEIGHBOUR_Y[NEIGHBOURS] = {-1, 0, 1, -1, 1, -1, 0, 1};

// Fire made by the rubidium reaction carries ctype WATR and is left burning.
bool IsQuenchable(const Particle& fire)
{
	return fire.type == PT_FIRE && fire.ctype != PT_WATR;
}

// The map types that water reacts to: salt, salt water and both rubidiums. They are compared as bytes, where
// every type above 255 saturates to 255, so neither they nor WATR may be 255 or above.
constexpr int MAP_REACTANTS[] = {PT_SALT, PT_SLTW, PT_RBDM, PT_LRBD};
static_assert(PT_SALT < 255 && PT_SLTW < 255 && PT_RBDM < 255 && PT_LRBD < 255 && PT_WATR < 255);

// The bytes of the packed map types below that belong to the eight neighbours: the three above, the left and
// right ones beside, the three below (not the own pixel nor column x + 2).
constexpr int NEIGHBOUR_BYTES = 0x757;

// The map types of the three rows packed into bytes: byte k is column x - 1 + k % 4 of the row above, own row
// and row below (the last four repeat the row below).
__m128i PackedMapTypes(__m128i above, __m128i own, __m128i below)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	above = _mm_and_si128(above, typeMask);
	own = _mm_and_si128(own, typeMask);
	below = _mm_and_si128(below, typeMask);
	return _mm_packus_epi16(_mm_packs_epi32(above, own), _mm_packs_epi32(below, below));
}

bool AnyNeighbourMapReactant(__m128i types)
{
	__m128i reactant = _mm_setzero_si128();
	for (int t : MAP_REACTANTS)
	{
		reactant = _mm_or_si128(reactant, _mm_cmpeq_epi8(types, _mm_set1_epi8(char(t))));
	}
	return _mm_movemask_epi8(reactant) & NEIGHBOUR_BYTES;
}

// False only when the scan below would do nothing: no neighbour is a reactant in the position map or a FIRE
// particle (the fire test reads the particle, whose map type may be stale). An empty entry looks at slot 0,
// which can only turn the answer into a needless yes.
bool AnyNeighbourMayReact(const Particle* parts, PositionMapRows pmap, int x, int y)
{
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	return _mm_movemask_epi8(water::NeighbourParticlesFire(parts, rows)) ||
		AnyNeighbourMapReactant(PackedMapTypes(rows.above, rows.own, rows.below));
}

// The reactions with each neighbour in turn; 1 when the water removed itself.
[[gnu::noinline]] int ReactWithNeighbours(Simulation* sim, int i, int x, int y, Particle* parts,
	PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		int rx = NEIGHBOUR_X[k];
		int ry = NEIGHBOUR_Y[k];
		uint32_t entry = pmap[y + ry][x + rx];
		if (!entry)
		{
			continue;
		}
		int n = PmapIndex(entry);
		int rt = PmapType(entry);
		if (rt == PT_SALT)
		{
			if (random.Chance(1, SALT_DISSOLVING_CHANCE))
			{
				sim->ChangePartType(i, x, y, PT_SLTW);
				if (random.Chance(1, SALT_USED_UP_CHANCE))
				{
					sim->ChangePartType(n, x + rx, y + ry, PT_SLTW);
				}
			}
		}
		else if (rt == PT_RBDM || rt == PT_LRBD)
		{
			if (sim->legacyEnable || parts[i].temp > RUBIDIUM_REACTION_TEMPERATURE)
			{
				Element_WATR::rubidiumFlare(sim, i, x, y);
			}
		}
		else if (Element_WATR::isQuenchableFire(sim, n))
		{
			if (Element_WATR::quenchFire(sim, i, n))
			{
				return 1;
			}
		}
		else if (rt == PT_SLTW && random.Chance(1, SALT_WATER_MIXING_CHANCE))
		{
			sim->ChangePartType(i, x, y, PT_SLTW);
		}
	}
	return 0;
}
}

bool Element_WATR::isQuenchableFire(const Simulation* sim, int n)
{
	return IsQuenchable(sim->parts[n]);
}

bool Element_WATR::quenchFire(Simulation* sim, int i, int n)
{
	sim->KillPart(n);
	if (!RandomGenerator::Instance().Chance(1, QUENCHING_LOSS_CHANCE))
	{
		return false;
	}
	sim->KillPart(i);
	return true;
}

void Element_WATR::rubidiumFlare(Simulation* sim, int i, int x, int y)
{
	if (!RandomGenerator::Instance().Chance(1, RUBIDIUM_FLARE_CHANCE))
	{
		return;
	}
	sim->ChangePartType(i, x, y, PT_FIRE);
	// A change into a disabled FIRE removes the particle; its free slot's life must stay the free-list link.
	if (sim->parts[i].type)
	{
		sim->parts[i].life = RUBIDIUM_FLARE_LIFE;
		sim->parts[i].ctype = PT_WATR;
	}
}

// Most water has nothing to react with, so a quick look at all neighbours comes first; it draws nothing and
// changes nothing, and when it finds a candidate the scan starts from the first neighbour as usual. The particle
// loop spares quiet water the call altogether (isQuiet). The parts handed in are the simulation's own.
int Element_WATR::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (!AnyNeighbourMayReact(parts, pmap, x, y))
	{
		return 0;
	}
	return ReactWithNeighbours(sim, i, x, y, parts, pmap);
}
