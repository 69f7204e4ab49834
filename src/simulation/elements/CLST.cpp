// CLST: clay dust, whose grains clump together, turn into paste with water and explode with nitroglycerin.
#include "simulation/elements/CLST.h"

#include <algorithm>
#include <cstdint>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_CLST()
{
	Identifier = "DEFAULT_PT_CLST";
	Name = "CLST";
	Colour = 0xE4A4A4;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Clay dust. Produces paste when mixed with water.";
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.2f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 2;
	Hardness = 2;
	Weight = 55;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1256.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_CLST::update;
	Graphics = &Element_CLST::graphics;
	Create = &Element_CLST::create;
}

namespace
{
constexpr int SCAN_RADIUS = 2;
constexpr int PASTE_CHANCE_DENOMINATOR = 1500;
constexpr int SHADE_MAX = 6;
constexpr int SHADE_OF_ELEMENT_COLOUR = 5;
constexpr int SHADE_STEP = 16;
constexpr int64_t SHADE_LIMIT = 1024;

// Colder clay clumps more strongly.
float Stickiness(float temperature)
{
	if (temperature < 195.0f)
	{
		return 0.05f;
	}
	if (temperature < 295.0f)
	{
		return 0.015f;
	}
	if (temperature < 350.0f)
	{
		return 0.01f;
	}
	return 0.005f;
}

// Bit (ry + 2) * 5 + rx + 2 is set where the neighbour at (rx, ry) is clay in the position map; the own pixel's
// bit is left clear.
uint32_t ClayNeighbours(PositionMapRows pmap, int x, int y)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i clay = _mm_set1_epi32(PT_CLST);
	uint32_t bits = 0;
	for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
	{
		const uint32_t* row = pmap[y + ry] + x - SCAN_RADIUS;
		__m128i types = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), typeMask);
		uint32_t rowBits = uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(types, clay)))) |
			uint32_t(PmapType(row[4]) == PT_CLST) << 4;
		bits |= rowBits << ((ry + SCAN_RADIUS) * 5);
	}
	return bits & ~(1u << (SCAN_RADIUS * 5 + SCAN_RADIUS));
}

constexpr uint32_t EVERY_NEIGHBOUR = ((1u << 25) - 1) & ~(1u << (SCAN_RADIUS * 5 + SCAN_RADIUS));

// The pull of each clay neighbour, in the scan's order. The velocity's two components take a lane each, so every
// sum is the one the full scan makes; a neighbour of another kind keeps the old bits, exactly as when the full scan
// skips it, and where every neighbour is clay no lane needs choosing at all.
void Clump(Particle& grain, float stickiness, PositionMapRows pmap, int x, int y)
{
	__m128 across[5];
	__m128 down[5];
	for (int k = 0; k < 5; k++)
	{
		float pull = float(k - SCAN_RADIUS) * stickiness;
		across[k] = _mm_setr_ps(pull, 0.0f, 0.0f, 0.0f);
		down[k] = _mm_setr_ps(0.0f, pull, 0.0f, 0.0f);
	}
	uint32_t clay = ClayNeighbours(pmap, x, y);
	bool everyNeighbour = clay == EVERY_NEIGHBOUR;
	__m128 velocity = _mm_setr_ps(grain.vx, grain.vy, 0.0f, 0.0f);
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			__m128 pulled =
				_mm_add_ps(velocity, _mm_or_ps(across[rx + SCAN_RADIUS], down[ry + SCAN_RADIUS]));
			if (everyNeighbour)
			{
				velocity = pulled;
				continue;
			}
			uint32_t bit = (clay >> ((ry + SCAN_RADIUS) * 5 + rx + SCAN_RADIUS)) & 1;
			__m128 keep = _mm_castsi128_ps(_mm_set1_epi32(-int32_t(bit)));
			velocity = _mm_or_ps(_mm_and_ps(keep, pulled), _mm_andnot_ps(keep, velocity));
		}
	}
	grain.vx = _mm_cvtss_f32(velocity);
	grain.vy = _mm_cvtss_f32(_mm_shuffle_ps(velocity, velocity, _MM_SHUFFLE(1, 1, 1, 1)));
}
}

// The scan goes on after the grain changed type: a grain turned into paste or BANG still applies the rest, with
// the stickiness of its new temperature.
int Element_CLST::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	float stickiness = Stickiness(parts[i].temp);
	// Only water and nitroglycerin make the scan draw or change a particle; elsewhere the grain only clumps.
	if (!neighbourhood::AnyTypeInSquareOfTwo(pmap, x, y, {PT_WATR, PT_NITR}))
	{
		Clump(parts[i], stickiness, pmap, x, y);
		return 0;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			switch (PmapType(entry))
			{
			case PT_WATR:
				if (random.Chance(1, PASTE_CHANCE_DENOMINATOR))
				{
					sim->CreatePart(i, x, y, PT_PSTE, -1);
					sim->KillPart(n);
					stickiness = Stickiness(parts[i].temp);
				}
				break;
			case PT_NITR:
				sim->CreatePart(i, x, y, PT_BANG, -1);
				sim->CreatePart(n, x + rx, y + ry, PT_BANG, -1);
				stickiness = Stickiness(parts[i].temp);
				break;
			case PT_CLST:
				parts[i].vx += float(rx) * stickiness;
				parts[i].vy += float(ry) * stickiness;
				break;
			default:
				break;
			}
		}
	}
	return 0;
}

int Element_CLST::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb, int&,
	int&, int&, int&)
{
	// A save may hold any tmp: beyond a shade that takes every channel out of 0..255 the renderer's limiting
	// gives the same colour, so the shade stops there rather than overflow.
	int64_t shade = std::clamp<int64_t>((int64_t(particle->tmp) - SHADE_OF_ELEMENT_COLOUR) * SHADE_STEP, -SHADE_LIMIT,
		SHADE_LIMIT);
	colr += int(shade);
	colg += int(shade);
	colb += int(shade);
	return 0;
}

void Element_CLST::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].tmp = RandomGenerator::Instance().Between(0, SHADE_MAX);
}
