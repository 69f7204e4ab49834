// TRON: snakes. A head moves by creating the next head in front of it; the cells it leaves are tails that
// fade out after as many frames as the snake is long.
#include "simulation/elements/TRON.h"

#include <algorithm>

#include "common/ColourConversion.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Steers snakes whose whole state travels in their particles: tmp packs flags, direction and hue,
// tmp2 holds the length, and life is a head's age or a tail's remaining time. Each moving head
// asks NewDirection for a course, which compares the open cells that freePathLength counts, then
// creates a particle there, hands its state on and turns itself into a tail. graphics reads the
// same bits and looks up this table, which Element_TRON has to fill before anything is drawn.
uint32_t Element_TRON::colours[32] = {};

namespace
{
constexpr int HEAD = 0x1;
constexpr int NO_GROWTH = 0x2;
constexpr int SKIP = 0x4;
constexpr int LASTING = 0x8;
constexpr int DEAD_END = 0x10;
constexpr int DIRECTION_SHIFT = 5;
constexpr int HUE_SHIFT = 7;
constexpr int COLOUR_SHIFT = 11;
constexpr int COLOUR_MASK = 31;
constexpr int STEADY = 0x10000;
// Colour, DEAD_END and LASTING. Masking with this also clears HEAD, which is what makes a cell a
// tail.
constexpr int TAIL_BITS = 0xF818;
// Colour, STEADY, LASTING and NO_GROWTH. The low four hue bits are dropped, since they select no
// colour.
constexpr int CARRIED_BITS = 0x1F80A;
constexpr int HUE_STEP = 16;
constexpr int FULL = 255;
constexpr int HUE_MAX = 359;
constexpr int NEW_LENGTH = 4;
constexpr int NEW_LIFE = 5;
constexpr int GROWTH_AGE = 99;
constexpr int AGE_STEP = 2;
constexpr int TURN_DRAW_MAX = 339;
constexpr int FIELD_MIN = 5;
constexpr int FIELD_MAX_X = 607;
constexpr int FIELD_MAX_Y = 379;
constexpr int SWITCH_OPEN_LIFE = 10;
constexpr int DIRECTION_DX[4] = {-1, 0, 1, 0};
constexpr int DIRECTION_DY[4] = {0, -1, 0, 1};

// Whether a particle will have gone by the time t a head could arrive.
bool GoneBy(const Simulation& sim, const Particle& particle, int t)
{
	if (particle.type == PT_SWCH && particle.life >= SWITCH_OPEN_LIFE)
	{
		return true;
	}
	if (particle.type == PT_INVIS && particle.tmp2 == 1)
	{
		return true;
	}
	int properties = sim.elements[particle.type].Properties;
	bool dies = ((properties & PROP_LIFE_KILL_DEC) && particle.life > 0) ||
		((properties & PROP_LIFE_DEC) && (properties & PROP_LIFE_KILL));
	// A life of 3 still blocks at t = 3 and is open at t = 4. TRON has both life flags itself, so
	// a snake may plan a way through its own tail.
	return dies && particle.life < t;
}

bool IsOpen(const Simulation& sim, int x, int y, int t)
{
	// The bounds are tested first because they keep the map reads after them inside the field.
	if (x < FIELD_MIN || x > FIELD_MAX_X || y < FIELD_MIN || y > FIELD_MAX_Y || sim.wallMap[y / CELL][x / CELL])
	{
		return false;
	}
	uint32_t r = sim.pmap[y][x];
	return !r || GoneBy(sim, sim.parts[PmapIndex(r)], t);
}

int Choose(int first, int f, int second, int g, int third, int h)
{
	// Ties go to the earlier argument, so callers pass the direction they prefer first; the third
	// must beat both others.
	int chosen = g > f ? second : first;
	return h > std::max(f, g) ? third : chosen;
}

int NewDirection(Simulation& sim, const Particle& head, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int d = (head.tmp >> DIRECTION_SHIFT) & 3;
	int length = head.tmp2;
	int r = random.Between(0, TURN_DRAW_MAX);
	bool steady = head.tmp & STEADY;
	// Two of 340 draws, 1 in 170, try a turn without need: r = 1 gives one side and r = 3 the
	// other.
	if ((r == 1 || r == 3) && !steady)
	{
		int turn = (d + r) % 4;
		int turnFree = Element_TRON::freePathLength(&sim, x, y, turn, length);
		if (turnFree >= length)
		{
			return turn;
		}
		int ahead = Element_TRON::freePathLength(&sim, x, y, d, length);
		int other = (turn + 2) % 4;
		int otherFree = Element_TRON::freePathLength(&sim, x, y, other, length);
		return Choose(turn, turnFree, d, ahead, other, otherFree);
	}
	int ahead = Element_TRON::freePathLength(&sim, x, y, d, length);
	// The count covers side cells too, so it can reach length with the way ahead blocked further
	// on: at length 4, a block two cells ahead still leaves 5 and the head goes straight.
	if (ahead >= length)
	{
		return d;
	}
	// The random first side lets equal sides win equally often; a steady snake draws nothing here
	// and prefers d + 1.
	int sideA = steady ? (d + 1) % 4 : (d + 2 * random.Between(0, 1) + 1) % 4;
	int sideB = steady ? (d + 3) % 4 : (sideA + 2) % 4;
	int a = Element_TRON::freePathLength(&sim, x, y, sideA, length);
	int b = Element_TRON::freePathLength(&sim, x, y, sideB, length);
	return Choose(d, ahead, sideA, a, sideB, b);
}
}

void Element::Element_TRON()
{
	Identifier = "DEFAULT_PT_TRON";
	Name = "TRON";
	Colour = 0xA9FF00;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;
	Description = "Smart particles, Travels in straight lines and avoids obstacles. Grows with time.";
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
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	DefaultProperties.temp = 0.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_TRON::update;
	Graphics = &Element_TRON::graphics;
	Create = &Element_TRON::create;

	// Hues of 360 and more leave the outputs as they were, so the last entries repeat the one before them.
	int red = 0;
	int green = 0;
	int blue = 0;
	for (int j = 0; j < 32; j++)
	{
		HsvToRgb(HUE_STEP * j, FULL, FULL, red, green, blue);
		Element_TRON::colours[j] = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
	}
}

void Element_TRON::create(Simulation* sim, int i, int, int, int, int)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int hue = random.Between(0, HUE_MAX);
	int direction = random.Between(0, 3);
	Particle& head = sim->parts[i];
	head.tmp = hue << HUE_SHIFT | direction << DIRECTION_SHIFT | HEAD;
	head.tmp2 = NEW_LENGTH;
	head.life = NEW_LIFE;
}

int Element_TRON::freePathLength(Simulation* sim, int x, int y, int direction, int length)
{
	int dx = DIRECTION_DX[direction & 3];
	int dy = DIRECTION_DY[direction & 3];
	int count = 0;
	for (int k = 1; k <= length; k++)
	{
		int px = x + k * dx;
		int py = y + k * dy;
		if (!IsOpen(*sim, px, py, k - 1))
		{
			return count;
		}
		count++;
		// The arms shorten with distance, so at length 4 the open rows hold 5, 3, 1 and 1 cells. A
		// blocked arm cell ends only that arm, a blocked middle cell the whole count.
		int armLength = length - k;
		for (int sign : {-1, 1})
		{
			for (int j = 1; j < armLength; j++)
			{
				if (!IsOpen(*sim, px + sign * j * dy, py + sign * j * dx, k + j - 1))
				{
					break;
				}
				count++;
			}
		}
	}
	return count;
}

int Element_TRON::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& particle = parts[i];
	if (particle.tmp & SKIP)
	{
		particle.tmp &= ~SKIP;
		return 0;
	}
	if (!(particle.tmp & HEAD))
	{
		if (particle.tmp & LASTING)
		{
			// Cancels the countdown that PROP_LIFE_DEC applies.
			particle.life++;
		}
		return 0;
	}
	int direction = NewDirection(*sim, particle, x, y);
	int n = sim->CreatePart(-1, x + DIRECTION_DX[direction], y + DIRECTION_DY[direction], PT_TRON);
	if (n < 0)
	{
		particle.tmp = (particle.tmp | DEAD_END) & TAIL_BITS;
		particle.life = particle.tmp2;
		return 0;
	}
	// Growth comes before the hand-over so that the next head receives the new length and the
	// restarted age. With NO_GROWTH the age restarts all the same.
	if (particle.life > GROWTH_AGE)
	{
		if (!(particle.tmp & NO_GROWTH))
		{
			particle.tmp2++;
		}
		particle.life = NEW_LIFE;
	}
	Particle& next = parts[n];
	// A higher index may still be visited in this frame's pass over the particles; SKIP makes the
	// new head sit out that update, or the snake would move twice.
	next.tmp = direction << DIRECTION_SHIFT | HEAD | (particle.tmp & CARRIED_BITS) | (n > i ? SKIP : 0);
	next.ctype = particle.ctype;
	next.tmp2 = particle.tmp2;
	// Adding two makes up for the countdown, which would otherwise kill the head.
	next.life = particle.life + AGE_STEP;
	particle.tmp &= TAIL_BITS;
	particle.life = particle.tmp2;
	return 0;
}

int Element_TRON::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int& cola, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	// Bits 11 to 15 are the hue divided by 16: hue 200 picks entry 12, drawn as hue 192.
	uint32_t colour = colours[(particle->tmp >> COLOUR_SHIFT) & COLOUR_MASK];
	colr = int(colour >> 16 & 0xFF);
	colg = int(colour >> 8 & 0xFF);
	colb = int(colour & 0xFF);
	if (particle->tmp & HEAD)
	{
		pixelMode |= PMODE_GLOW;
	}
	if (particle->tmp & DEAD_END)
	{
		pixelMode |= PMODE_FLARE | FIRE_ADD;
		firer = colr;
		fireg = colg;
		fireb = colb;
		firea = FULL;
	}
	if (!(particle->tmp & HEAD) && particle->life < particle->tmp2)
	{
		pixelMode = (pixelMode & ~PMODE_FLAT) | PMODE_BLEND;
		// A tail with 1 of 4 frames left gets 63. The clamp also covers a negative life.
		cola = std::clamp(TruncateToInt(float(particle->life) / float(particle->tmp2) * 255.0f), 0, FULL);
	}
	return 0;
}
