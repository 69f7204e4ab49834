// BOMB: a falling grain that explodes into embers as soon as it touches almost anything.
#include "simulation/elements/BOMB.h"

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

void Element::Element_BOMB()
{
	Identifier = "DEFAULT_PT_BOMB";
	Name = "BOMB";
	Colour = 0xFFF288;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_PART | PROP_SPARKSETTLE;
	Description = "Bomb. Explodes and destroys all surrounding particles when it touches something.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	DefaultProperties.temp = 293.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_BOMB::update;
	Graphics = &Element_BOMB::graphics;
}

namespace
{
constexpr int DISC_RADIUS = 8;
constexpr int RING_RADIUS = 9;
constexpr float DISC_PRESSURE = 0.1f;
constexpr float EMBER_HEAT = 9999.0f;
constexpr int DISC_EMBER_LIFE = 2;
constexpr int DISC_EMBER_LOOK = 2;
constexpr int RING_EMBER_LIFE = 50;
constexpr int RING_EMBER_SPEED = 20;

// Materials that survive a blast and, with other bombs and embers, do not set one off.
constexpr int PROTECTED[] = {PT_DMND, PT_CLNE, PT_PCLN, PT_BCLN, PT_VIBR};

bool Protected(int t)
{
	for (int protectedType : PROTECTED)
	{
		if (t == protectedType)
		{
			return true;
		}
	}
	return false;
}

// Which of four position-map entries hold a particle that sets a bomb off.
int TouchingLanes(__m128i entries)
{
	__m128i types = _mm_and_si128(entries, _mm_set1_epi32(PMAPMASK));
	__m128i harmless = _mm_or_si128(_mm_cmpeq_epi32(entries, _mm_setzero_si128()),
		_mm_or_si128(_mm_cmpeq_epi32(types, _mm_set1_epi32(PT_BOMB)), _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_EMBR))));
	for (int protectedType : PROTECTED)
	{
		harmless = _mm_or_si128(harmless, _mm_cmpeq_epi32(types, _mm_set1_epi32(protectedType)));
	}
	return ~_mm_movemask_ps(_mm_castsi128_ps(harmless));
}

// Whether one of the eight neighbours sets the bomb off: the first three lanes of the rows above and below, and the
// first and third of the own row.
bool Touches(PositionMapRows pmap, int x, int y)
{
	constexpr int OUTER_ROW = 0b0111;
	constexpr int OWN_ROW = 0b0101;
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	return ((TouchingLanes(rows.above) | TouchingLanes(rows.below)) & OUTER_ROW) ||
		(TouchingLanes(rows.own) & OWN_ROW);
}

// The disc is walked row by row; column 0 stays untouched.
void ClearDisc(Simulation* sim, int x, int y)
{
	for (int ny = y - DISC_RADIUS; ny <= y + DISC_RADIUS; ny++)
	{
		for (int dx = -DISC_RADIUS; dx <= DISC_RADIUS; dx++)
		{
			int nx = x + dx;
			int dy = ny - y;
			if (dx * dx + dy * dy > DISC_RADIUS * DISC_RADIUS || ny < 0 || ny >= YRES || nx < 1 || nx >= XRES)
			{
				continue;
			}
			uint32_t entry = sim->pmap[ny][nx];
			if (Protected(PmapType(entry)))
			{
				continue;
			}
			if (entry)
			{
				sim->KillPart(PmapIndex(entry));
			}
			sim->pressureMap[ny / CELL][nx / CELL] += DISC_PRESSURE;
			int ember = sim->CreatePart(-3, nx, ny, PT_EMBR);
			if (ember >= 0)
			{
				sim->parts[ember].tmp = DISC_EMBER_LOOK;
				sim->parts[ember].life = DISC_EMBER_LIFE;
				sim->parts[ember].temp = EMBER_HEAT;
			}
		}
	}
}

void ThrowEmbers(Simulation* sim, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int dy = -RING_RADIUS; dy <= RING_RADIUS; dy++)
	{
		for (int dx = -RING_RADIUS; dx <= RING_RADIUS; dx++)
		{
			int nx = x + dx;
			int ny = y + dy;
			if (dx * dx + dy * dy > RING_RADIUS * RING_RADIUS || !Simulation::InBounds(nx, ny) || sim->pmap[ny][nx])
			{
				continue;
			}
			int ember = sim->CreatePart(-3, nx, ny, PT_EMBR);
			if (ember < 0)
			{
				continue;
			}
			Particle& particle = sim->parts[ember];
			particle.tmp = 0;
			particle.life = RING_EMBER_LIFE;
			particle.temp = EMBER_HEAT;
			particle.vx = float(random.Between(-RING_EMBER_SPEED, RING_EMBER_SPEED));
			particle.vy = float(random.Between(-RING_EMBER_SPEED, RING_EMBER_SPEED));
		}
	}
}
}

int Element_BOMB::update(Simulation* sim, int i, int x, int y, int, int, Particle*, PositionMapRows pmap)
{
	if (!Touches(pmap, x, y))
	{
		return 0;
	}
	pmap[y][x] = 0;
	ClearDisc(sim, x, y);
	ThrowEmbers(sim, x, y);
	sim->KillPart(i);
	return 1;
}

int Element_BOMB::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int&, int&, int&,
	int&)
{
	pixelMode |= PMODE_FLARE;
	return 1;
}
