// O2: oxygen, a gas that catches fire from flames and, under extreme conditions, fuses into metal.
#include "simulation/elements/O2.h"

#include <cstdint>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_O2()
{
	Identifier = "DEFAULT_PT_O2";
	Name = "OXYG";
	Colour = 0x80A0FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS;
	Description = "Oxygen gas. Ignites easily.";
	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 3.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 90.0f;
	LowTemperatureTransition = PT_LO2;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_O2::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int SCAN_RADIUS = 2;
constexpr int HYDROGEN_FLAME = 0x1;
constexpr int OXYGEN_FLAME = 0x2;
constexpr int FUSION_PLASMA = 0x4;
constexpr int IGNITION_HEAT_MAX = 99;
// A flame fed by both hydrogen and oxygen.
constexpr float OXYHYDROGEN_TEMPERATURE = 3473.0f;

constexpr double FUSION_TEMPERATURE = 9973.15;
constexpr float FUSION_PRESSURE = 250.0f;
constexpr float FUSION_GRAVITY_SQUARED = 400.0f;
constexpr int FUSION_CHANCE_DENOMINATOR = 5;
constexpr float FUSION_PRODUCT_TEMPERATURE = 9999.0f;
constexpr int FUSION_PHOTON_TMP = 1;
constexpr float FUSION_PRESSURE_AFTER = 256.0f;

// Whether a flame lies in the scanned square. Most oxygen has none around it, and then its scan changes nothing;
// the particle's own pixel is looked at too, which only ever sends a doubtful square to the full scan.
bool FlameAround(PositionMapRows pmap, int x, int y)
{
	static_assert(PMAPMASK <= INT16_MAX, "element numbers fit in 16 bits");
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i fire = _mm_set1_epi16(PT_FIRE);
	const __m128i plasma = _mm_set1_epi16(PT_PLSM);
	__m128i flames = _mm_setzero_si128();
	for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
	{
		// Two overlapping runs of four entries cover the square's five columns; their element numbers, packed into
		// 16 bits each, are compared as one run of eight.
		const uint32_t* row = pmap[y + ry] + x - SCAN_RADIUS;
		__m128i left = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), typeMask);
		__m128i right = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 1)), typeMask);
		__m128i types = _mm_packs_epi32(left, right);
		flames = _mm_or_si128(flames, _mm_or_si128(_mm_cmpeq_epi16(types, fire), _mm_cmpeq_epi16(types, plasma)));
	}
	return _mm_movemask_epi8(flames);
}

// Read only for hot oxygen under pressure, which little of it is.
bool GravityFuses(const Simulation* sim, int x, int y)
{
	float gravityX = sim->gravityFieldX[y / CELL][x / CELL];
	float gravityY = sim->gravityFieldY[y / CELL][x / CELL];
	return gravityX * gravityX + gravityY * gravityY > FUSION_GRAVITY_SQUARED;
}

void Ignite(Simulation* sim, int i, int x, int y)
{
	sim->CreatePart(i, x, y, PT_FIRE);
	sim->parts[i].temp += float(RandomGenerator::Instance().Between(0, IGNITION_HEAT_MAX));
	sim->parts[i].tmp |= OXYGEN_FLAME;
}

void Fuse(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle* parts = sim->parts.get();
	sim->CreatePart(i, x, y, PT_BRMT);
	int neutron = sim->CreatePart(-3, x, y, PT_NEUT);
	if (neutron != -1)
	{
		parts[neutron].temp = FUSION_PRODUCT_TEMPERATURE;
	}
	int photon = sim->CreatePart(-3, x, y, PT_PHOT);
	if (photon != -1)
	{
		parts[photon].temp = FUSION_PRODUCT_TEMPERATURE;
		parts[photon].tmp = FUSION_PHOTON_TMP;
	}
	int dx = random.Between(-1, 1);
	int dy = random.Between(-1, 1);
	int occupant = PmapType(pmap[y + dy][x + dx]);
	if (sim->can_move[PT_PLSM][occupant] || occupant == PT_O2)
	{
		int plasma = sim->CreatePart(-3, x + dx, y + dy, PT_PLSM);
		if (plasma != -1)
		{
			parts[plasma].temp = FUSION_PRODUCT_TEMPERATURE;
			parts[plasma].tmp |= FUSION_PLASMA;
		}
	}
	int graviton = sim->CreatePart(-3, x, y, PT_GRVT);
	if (graviton != -1)
	{
		parts[graviton].temp = FUSION_PRODUCT_TEMPERATURE;
	}
	parts[i].temp = FUSION_PRODUCT_TEMPERATURE;
	sim->pressureMap[y / CELL][x / CELL] = FUSION_PRESSURE_AFTER;
}

// The scan goes on after the oxygen caught fire: each further flame remakes it as fire again.
void CatchFire(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			Particle& neighbour = parts[PmapIndex(entry)];
			int rt = PmapType(entry);
			if (rt == PT_FIRE)
			{
				neighbour.temp += float(RandomGenerator::Instance().Between(0, IGNITION_HEAT_MAX));
				if (neighbour.tmp & HYDROGEN_FLAME)
				{
					neighbour.temp = OXYHYDROGEN_TEMPERATURE;
				}
				neighbour.tmp |= OXYGEN_FLAME;
				Ignite(sim, i, x, y);
			}
			else if (rt == PT_PLSM && !(neighbour.tmp & FUSION_PLASMA))
			{
				Ignite(sim, i, x, y);
			}
		}
	}
}
}

namespace
{
// What oxygen does near a flame or when hot enough to fuse, out of line: the registers it needs are not saved for the
// scan that most oxygen ends with. The temperature is read again after the flames, which may have changed it.
[[gnu::noinline]] int React(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap, bool flames)
{
	if (flames)
	{
		CatchFire(sim, i, x, y, parts, pmap);
	}
	if (double(parts[i].temp) > FUSION_TEMPERATURE && sim->pressureMap[y / CELL][x / CELL] > FUSION_PRESSURE &&
		GravityFuses(sim, x, y) && RandomGenerator::Instance().Chance(1, FUSION_CHANCE_DENOMINATOR))
	{
		Fuse(sim, i, x, y, pmap);
	}
	return 0;
}
}

int Element_O2::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	bool flames = FlameAround(pmap, x, y);
	if (flames || double(parts[i].temp) > FUSION_TEMPERATURE)
	{
		return React(sim, i, x, y, parts, pmap, flames);
	}
	return 0;
}
