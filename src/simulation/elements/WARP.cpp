// WARP: a short-lived invisible gas that displaces other matter.
#include "simulation/elements/WARP.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

void Element::Element_WARP()
{
	Identifier = "DEFAULT_PT_WARP";
	Name = "WARP";
	Description = "Displaces other elements.";
	Colour = 0x101010;
	MenuSection = SC_NUCLEAR;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;
	Advection = 0.8f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.7f;
	Collision = -0.1f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 3.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 1;
	HeatConduct = 100;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_WARP::update;
	Graphics = &Element_WARP::graphics;
	Create = &Element_WARP::create;
}

namespace
{
constexpr int LIFE_MIN = 70;
constexpr int LIFE_MAX = 164;
constexpr int LIFE_PER_TRADE = 4;
constexpr int TRADE_TRIES = 5;

// Hot WARP is kept one kelvin above what the tools clamp to; its pressure grows by whole steps of tmp2.
constexpr int HOT_ABOVE = 2000;
constexpr float HOT_TEMPERATURE = 10000.0f;
constexpr int PRESSURE_STEP = 5000;
constexpr int ELECTRON_CHANCE = 50;

// The thrown neighbour's velocity: vx one of -1.5, -0.5, 0.5, 1.5 and vy one of -2, -1, 0, 1.
constexpr int THROW_MIN = -2;
constexpr int THROW_MAX = 1;
constexpr float THROW_X_OFFSET = 0.5f;

bool NeverTraded(int t)
{
	switch (t)
	{
	case PT_WARP:
	case PT_STKM:
	case PT_STKM2:
	case PT_DMND:
	case PT_CLNE:
	case PT_BCLN:
	case PT_PCLN:
		return true;
	default:
		return false;
	}
}

// Whether every pixel of the square around (x, y) is empty or holds WARP, as most of a cloud of it: then no try
// finds anything to trade, whatever it draws. The own pixel is looked at too, which only ever sends a square to
// the tries.
bool OnlyWarpAround(PositionMapRows pmap, int x, int y)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	const __m128i warp = _mm_set1_epi32(PT_WARP);
	const __m128i empty = _mm_setzero_si128();
	__m128i untraded = _mm_set1_epi32(-1);
	for (int ry = -1; ry <= 1; ry++)
	{
		// Four entries from x - 1: the square's three columns and one past it, which is left out below.
		__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pmap[y + ry] + x - 1));
		__m128i isWarp = _mm_cmpeq_epi32(_mm_and_si128(entries, typeMask), warp);
		untraded = _mm_and_si128(untraded, _mm_or_si128(isWarp, _mm_cmpeq_epi32(entries, empty)));
	}
	constexpr int SQUARE_COLUMNS = 0x7;
	return (_mm_movemask_ps(_mm_castsi128_ps(untraded)) & SQUARE_COLUMNS) == SQUARE_COLUMNS;
}
}

namespace
{
// Hot WARP keeps its heat and pushes the air; now and then it gives off an electron.
void StayHot(Simulation* sim, Particle& self, int x, int y)
{
	self.temp = HOT_TEMPERATURE;
	sim->pressureMap[y / CELL][x / CELL] += float(self.tmp2 / PRESSURE_STEP);
	if (RandomGenerator::Instance().Chance(1, ELECTRON_CHANCE))
	{
		sim->CreatePart(-3, x, y, PT_ELEC);
	}
}

// The tries to trade places with a neighbour, out of line: the registers they need are not saved for the cloud's
// own WARP, which finds nothing to trade.
[[gnu::noinline]] int Trade(int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	for (int attempt = 0; attempt < TRADE_TRIES; attempt++)
	{
		int rx = random.Between(-1, 1);
		int ry = random.Between(-1, 1);
		uint32_t entry = pmap[y + ry][x + rx];
		if ((!rx && !ry) || !entry || NeverTraded(PmapType(entry)))
		{
			continue;
		}
		Particle& neighbour = parts[PmapIndex(entry)];
		self.x = neighbour.x;
		self.y = neighbour.y;
		neighbour.x = float(x);
		neighbour.y = float(y);
		neighbour.vx = float(random.Between(THROW_MIN, THROW_MAX)) + THROW_X_OFFSET;
		neighbour.vy = float(random.Between(THROW_MIN, THROW_MAX));
		// Saturates: a stored life may be anything.
		self.life = int32_t(std::min(int64_t(self.life) + LIFE_PER_TRADE, int64_t(std::numeric_limits<int32_t>::max())));
		pmap[y][x] = entry;
		pmap[y + ry][x + rx] = PmapEntry(i, PT_WARP);
		return 0;
	}
	return 0;
}

// The trade, or the draws of the tries that find nothing to trade amid WARP alone.
[[gnu::always_inline]] inline int TradeOrDraw(int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	if (OnlyWarpAround(pmap, x, y))
	{
		// Each try draws its two offsets all the same.
		RandomGenerator& random = RandomGenerator::Instance();
		for (int draw = 0; draw < 2 * TRADE_TRIES; draw++)
		{
			random.Next32();
		}
		return 0;
	}
	return Trade(i, x, y, parts, pmap);
}

// Hot WARP, out of line: WARP that is not hot saves no registers for a call before its scan.
[[gnu::noinline]] int UpdateHot(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	StayHot(sim, parts[i], x, y);
	return TradeOrDraw(i, x, y, parts, pmap);
}
}

int Element_WARP::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (parts[i].tmp2 > HOT_ABOVE)
	{
		return UpdateHot(sim, i, x, y, parts, pmap);
	}
	return TradeOrDraw(i, x, y, parts, pmap);
}

int Element_WARP::graphics(Renderer*, Particle*, int, int, int& pixelMode, int& cola, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	cola = 0;
	colr = 0;
	colg = 0;
	colb = 0;
	pixelMode &= ~PMODE;
	return 0;
}

void Element_WARP::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].life = RandomGenerator::Instance().Between(LIFE_MIN, LIFE_MAX);
}
