// NEUT: the neutron. How it passes through or is absorbed by matter belongs to the movement step.
#include "simulation/elements/NEUT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FIRE.h"

// Gives neutrons their record, random start, glow and reactions with matter. The update leaves at
// once in open space; otherwise it takes the pressure once and goes through the 3 × 3 block, where
// the element found decides the reaction and mostly a random draw whether it happens. Plutonium
// and deuterium go to their own fission helpers, which create further neutrons and raise the
// pressure. Water, ice and snow slow the neutron, and titanium can end it and the scan with it.
void Element::Element_NEUT()
{
	Identifier = "DEFAULT_PT_NEUT";
	Name = "NEUT";
	Colour = 0x20E0FF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	Description = "Neutrons. Interact with matter in odd ways.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 1.0f;
	Collision = -0.99f;
	Gravity = 0.0f;
	Diffusion = 0.01f;
	HotAir = 0.002f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 60;
	DefaultProperties.temp = 299.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_NEUT::update;
	Graphics = &Element_NEUT::graphics;
	Create = &Element_NEUT::create;
}

namespace
{
constexpr int PRESSURE_CHANCE_OFFSET = 3;
constexpr double WATER_SLOWDOWN = 0.995;
constexpr float FISSION_TEMPERATURE = 9999.0f;
constexpr int MOLTEN_PLUTONIUM_TMP = 100;
constexpr float SPLIT_NEUTRON_SHARE = 0.25f;
constexpr float PLUTONIUM_FISSION_PRESSURE = 10.0f;
constexpr float DEUTERIUM_HEAT_PER_LIFE = 500.0f;
constexpr int DEUTERIUM_LIFE_PER_NEUTRON = 50;
constexpr int DEUTERIUM_NEUTRONS_MAX = 340;
constexpr int DEUTERIUM_LIFE_PER_CHANCE = 100;
constexpr float DEUTERIUM_PRESSURE_PER_NEUTRON = 6.0f;
constexpr int EXCITED_EXOTIC_LIFE = 1500;
constexpr float SPEED_STEP = 0.007874016f;  // 1 / 127
constexpr float RADIANS_PER_DEGREE = 0.01745328f;
constexpr int LIFE_MIN = 480;
constexpr int LIFE_MAX = 959;
constexpr int GLOW_ALPHA = 120;
constexpr int GLOW_RED = 10;
constexpr int GLOW_GREEN = 80;
constexpr int GLOW_BLUE = 120;

// Brings a 64-bit sum back into the 32-bit range that Chance is given, so that extreme pressures
// or life values cannot wrap around.
int32_t Saturate(int64_t value)
{
	return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float& PressureAt(Simulation* sim, int x, int y)
{
	return sim->pressureMap[y / CELL][x / CELL];
}

// Whether the neutron's pixel or any of its neighbours holds a particle; in open space a neutron meets nothing.
bool AnyParticleAround(PositionMapRows pmap, int x, int y)
{
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	// Each row comes in four lanes but the block is three pixels wide, so the highest lane is
	// masked out; a particle there must not count.
	const __m128i square = _mm_set_epi32(0, -1, -1, -1);
	__m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(rows.above, rows.own), rows.below), square);
	// Empty lanes compare equal to zero and set four mask bits each, so 0xFFFF means that no lane
	// held a particle. One in the second lane gives 0xFF0F.
	return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF;
}

// Runs once for each pixel of water, ice or snow, so the effect compounds: nine of them leave
// 0.995^9, about 0.956 of the speed.
void Slow(Particle& neutron)
{
	neutron.vx = float(neutron.vx * WATER_SLOWDOWN);
	neutron.vy = float(neutron.vy * WATER_SLOWDOWN);
}

// Remakes n in its own slot as element t; false when creation refused and n stayed as it was.
bool TurnInto(Simulation* sim, int n, int x, int y, int t)
{
	return sim->CreatePart(n, x, y, t) == n;
}

// Two times in three the plutonium becomes a neutron; otherwise it turns into molten plutonium (2
// in 9 overall) or uranium (1 in 9). The pressure rise and the fire step follow even when the
// change was refused.
void SplitPlutonium(Simulation* sim, int i, int x, int y, int s, int nt, int n, int nx, int ny)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle* parts = sim->parts.get();
	if (random.Chance(1, 3))
	{
		int t = random.Chance(2, 3) ? PT_LAVA : PT_URAN;
		if (TurnInto(sim, n, nx, ny, t))
		{
			parts[n].temp = FISSION_TEMPERATURE;
			if (t == PT_LAVA)
			{
				parts[n].tmp = MOLTEN_PLUTONIUM_TMP;
				// Records in the lava what it was melted from.
				parts[n].ctype = PT_PLUT;
			}
		}
	}
	else if (TurnInto(sim, n, nx, ny, PT_NEUT))
	{
		// The new neutron mostly follows the one that hit: with 1.6 of its own and 2.0 from the
		// other, vx becomes 0.4 + 2.0 = 2.4.
		parts[n].vx = parts[n].vx * SPLIT_NEUTRON_SHARE + parts[i].vx;
		parts[n].vy = parts[n].vy * SPLIT_NEUTRON_SHARE + parts[i].vy;
	}
	PressureAt(sim, x, y) += PLUTONIUM_FISSION_PRESSURE;
	// Runs the fire reactions from the neutron's own position, with the neutron in the place of
	// the flame.
	Element_FIRE::update(sim, i, x, y, s, nt, parts, sim->pmap.get());
}

// Replaces one deuterium particle by a burst of neutrons whose number, heat and pressure grow with
// its life.
void SplitDeuterium(Simulation* sim, int n, int nx, int ny)
{
	const Particle& deuterium = sim->parts[n];
	int life = deuterium.life;
	float temperature = ClampFloat(float(life) * DEUTERIUM_HEAT_PER_LIFE + deuterium.temp, 0.0f, MAX_TEMP);
	// A life of 240 gives 4 neutrons; below 100 there is still one, and from 17000 up the count
	// stays at 340.
	int count = std::clamp(life / DEUTERIUM_LIFE_PER_NEUTRON, 1, DEUTERIUM_NEUTRONS_MAX);
	for (int k = 0; k < count; k++)
	{
		int created = sim->CreatePart(-3, nx, ny, PT_NEUT);
		if (created >= 0)
		{
			sim->parts[created].temp = temperature;
		}
		else if (sim->firstFreeParticle == -1)
		{
			break;
		}
	}
	// Counts the neutrons intended, not those created: 4 add 24 even if some were refused.
	PressureAt(sim, nx, ny) += count * DEUTERIUM_PRESSURE_PER_NEUTRON;
	// Killed last, since the loop still needs its position filled in and its values were read from
	// this slot.
	sim->KillPart(n);
}
}

int Element_NEUT::update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap)
{
	if (!AnyParticleAround(pmap, x, y))
	{
		return 0;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	// Whole pressure plus 3, out of 1000 for plutonium: 20.7 gives 23. Taken before the scan, so a
	// fission in this block does not raise the odds for the neighbours after it.
	int pressureChance = Saturate(int64_t(TruncateToInt(PressureAt(sim, x, y))) + PRESSURE_CHANCE_OFFSET);
	for (int nx = x - 1; nx <= x + 1; nx++)
	{
		for (int ny = y - 1; ny <= y + 1; ny++)
		{
			uint32_t entry = pmap[ny][nx];
			if (!entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			Particle& other = parts[n];
			switch (PmapType(entry))
			{
			case PT_DUST:
				if (random.Chance(1, 20))
				{
					sim->ChangePartType(n, nx, ny, PT_FWRK);
				}
				break;
			case PT_WATR:
				if (random.Chance(3, 20))
				{
					sim->ChangePartType(n, nx, ny, PT_DSTW);
				}
				// Outside the draw: water slows the neutron whether or not it was distilled.
				Slow(parts[i]);
				break;
			case PT_ICEI:
			case PT_SNOW:
				Slow(parts[i]);
				break;
			case PT_OIL:
			case PT_DESL:
				if (random.Chance(3, 200))
				{
					sim->ChangePartType(n, nx, ny, PT_GAS);
				}
				break;
			case PT_GUNP:
				if (random.Chance(3, 200))
				{
					sim->ChangePartType(n, nx, ny, PT_DUST);
				}
				break;
			case PT_NITR:
				if (random.Chance(3, 200))
				{
					sim->ChangePartType(n, nx, ny, PT_DESL);
				}
				break;
			case PT_PLEX:
				if (random.Chance(3, 200))
				{
					sim->ChangePartType(n, nx, ny, PT_GOO);
				}
				break;
			case PT_PLUT:
				if (random.Chance(pressureChance, 1000))
				{
					SplitPlutonium(sim, i, x, y, s, nt, n, nx, ny);
				}
				break;
			case PT_PLNT:
			case PT_COAL:
				if (random.Chance(1, 20))
				{
					sim->CreatePart(n, nx, ny, PT_WOOD);
				}
				break;
			case PT_ACID:
				if (random.Chance(1, 20))
				{
					sim->CreatePart(n, nx, ny, PT_ISOZ);
				}
				break;
			case PT_YEST:
				// No draw here, unlike the way back from DYST, which succeeds 3 times in 200.
				sim->ChangePartType(n, nx, ny, PT_DYST);
				break;
			case PT_DYST:
				if (random.Chance(3, 200))
				{
					sim->ChangePartType(n, nx, ny, PT_YEST);
				}
				break;
			case PT_BCOL:
				if (random.Chance(1, 20))
				{
					sim->CreatePart(n, nx, ny, PT_SAWD);
				}
				break;
			case PT_DEUT:
				// Stored life raises the odds: with a pressure chance of 23 and a life of 240 this
				// is 23 + 2 + 1 = 26 in 1000.
				if (random.Chance(Saturate(int64_t(pressureChance) + other.life / DEUTERIUM_LIFE_PER_CHANCE + 1), 1000))
				{
					SplitDeuterium(sim, n, nx, ny);
				}
				break;
			case PT_FWRK:
				if (random.Chance(1, 20))
				{
					other.ctype = PT_DUST;
				}
				break;
			case PT_TTAN:
				if (random.Chance(1, 20))
				{
					sim->KillPart(i);
					// The neutron is gone, so the scan must stop before another case uses its
					// slot.
					return 1;
				}
				break;
			case PT_EXOT:
				if (random.Chance(1, 20))
				{
					other.life = EXCITED_EXOTIC_LIFE;
				}
				break;
			case PT_RFRG:
				sim->CreatePart(n, nx, ny, random.Chance(1, 2) ? PT_GAS : PT_CAUS);
				break;
			default:
				break;
			}
		}
	}
	return 0;
}

// Draws a whole-degree direction and a speed from 128 / 127 to 255 / 127, about 1.008 to 2.008, so
// the speed range is the same in every direction.
void Element_NEUT::create(Simulation* sim, int i, int, int, int, int)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& neutron = sim->parts[i];
	float speed = random.Between(128, 255) * SPEED_STEP;
	float angle = random.Between(0, 359) * RADIANS_PER_DEGREE;
	neutron.life = random.Between(LIFE_MIN, LIFE_MAX);
	neutron.vx = speed * std::cos(angle);
	neutron.vy = speed * std::sin(angle);
}

int Element_NEUT::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int& firea,
	int& firer, int& fireg, int& fireb)
{
	firea = GLOW_ALPHA;
	firer = GLOW_RED;
	fireg = GLOW_GREEN;
	fireb = GLOW_BLUE;
	// Adds the glow to the modes already set; the base colour arguments are left untouched.
	pixelMode |= FIRE_ADD;
	return 1;
}
