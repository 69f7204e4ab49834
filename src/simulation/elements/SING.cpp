// SING: the singularity, which sucks the air away, swallows what it touches and pops into a spray of hot particles.
#include "simulation/elements/SING.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

// Registers a falling powder whose life drives its whole course. Creation draws that life, and
// each update first drags the air pressure towards minus the life, then swallows neighbours while
// life is left. What it swallows lengthens the life and is counted in tmp. When the life is spent,
// that count sets both the pressure burst and the number of particles sprayed out.
void Element::Element_SING()
{
	Identifier = "DEFAULT_PT_SING";
	Name = "SING";
	Description = "Singularity. Creates huge amounts of negative pressure and destroys everything.";
	Colour = 0x242424;
	MenuSection = SC_NUCLEAR;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART | PROP_LIFE_DEC;
	Advection = 0.7f;
	AirDrag = 0.36f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.1f;
	Gravity = 0.12f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = -0.001f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 86;
	HeatConduct = 70;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_SING::update;
	Graphics = &Element::defaultGraphics;
	Create = &Element_SING::create;
	DefaultProperties.temp = 295.15f;
}

namespace
{
constexpr int LIFE_MIN = 60;
constexpr int LIFE_MAX = 109;
constexpr float PRESSURE_PULL = 0.1f;
constexpr int SWALLOW_CHANCE = 3;
constexpr int MERGE_LIFE_MIN = 10;
constexpr int64_t LIFE_LIMIT = 255;
// Past this life the singularity no longer swallows ordinary particles but may seed new singularities.
constexpr int SATURATED_LIFE = 252;
constexpr int SEED_CHANCE = 1000;
constexpr int SWALLOWED_LIFE = 3;

// The spray of the largest pops: the disc area for 248 to 255 swallowed particles.
constexpr int LARGEST_SPRAY = 3019;
constexpr int SPRAY_LIFE_MAX = 299;
constexpr float SPRAY_TEMPERATURE = 4999.0f;
constexpr float SPRAY_SPEED = 5.0f;
constexpr int SPRAY_ELEMENTS[3] = {PT_PHOT, PT_NEUT, PT_ELEC};

constexpr int NEIGHBOURS = 8;
constexpr int NEIGHBOUR_X[NEIGHBOURS] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int NEIGHBOUR_Y[NEIGHBOURS] = {-1, 0, 1, -1, 1, -1, 0, 1};

// Closes a tenth of the gap per call: from 0 towards -60 the pressure goes to -6, then to -11.4,
// and so on without overshooting.
void Pull(float& pressure, float target)
{
	pressure += PRESSURE_PULL * (target - pressure);
}

// The own column is only ever raised towards the target; the cells beside it are pulled towards it either way.
void PullPressure(Simulation* sim, int cx, int cy, float target)
{
	for (int dy : {0, 1, -1})
	{
		float& pressure = sim->pressureMap[cy + dy][cx];
		if (pressure < target)
		{
			Pull(pressure, target);
		}
	}
	Pull(sim->pressureMap[cy][cx + 1], target);
	Pull(sim->pressureMap[cy + 1][cx + 1], target);
	Pull(sim->pressureMap[cy][cx - 1], target);
	Pull(sim->pressureMap[cy - 1][cx - 1], target);
}

// The temperatures are added, not averaged, so a feeding singularity heats up until the clamp
// stops it. The other particle's temperature is read before its slot is given up.
void Absorb(Simulation* sim, Particle& self, int n)
{
	self.temp = ClampFloat(sim->parts[n].temp + self.temp, MIN_TEMP, MAX_TEMP);
	sim->KillPart(n);
}

void Swallow(Simulation* sim, Particle& self, int x, int y, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		int nx = x + NEIGHBOUR_X[k];
		int ny = y + NEIGHBOUR_Y[k];
		uint32_t entry = pmap[ny][nx];
		int t = PmapType(entry);
		// The tests run in this order so that empty pixels and DMND use up no random number.
		if (!entry || t == PT_DMND || !random.Chance(1, SWALLOW_CHANCE))
		{
			continue;
		}
		int n = PmapIndex(entry);
		int life = self.life;
		int otherLife = sim->parts[n].life;
		if (t == PT_SING && otherLife > MERGE_LIFE_MIN)
		{
			// Two singularities merge only if their lives fit in 255 together: 100 and 120 make
			// 220, but 200 and 60 both stay as they are. A merger leaves tmp alone. A neighbouring
			// SING with a life of 10 or less does not come here and is treated as ordinary food
			// below.
			if (int64_t(life) + otherLife <= LIFE_LIMIT)
			{
				self.life = life + otherLife;
				Absorb(sim, self, n);
			}
		}
		else if (life > SATURATED_LIFE)
		{
			if (t != PT_SING && random.Chance(1, SEED_CHANCE))
			{
				int seeded = sim->CreatePart(n, nx, ny, PT_SING);
				if (seeded >= 0)
				{
					sim->parts[seeded].life = random.Between(LIFE_MIN, LIFE_MAX);
				}
			}
		}
		else
		{
			// Life is at most 252 here, so adding 3 cannot carry it past 255.
			self.life = life + SWALLOWED_LIFE;
			self.tmp = SaturatedSum(self.tmp, 1);
			Absorb(sim, self, n);
		}
	}
}

// A disc's area over the swallowed particles counted in eights.
int SprayCount(int32_t mass)
{
	// Widened to 64 bits first because the absolute value of the lowest 32-bit number does not fit
	// in 32 bits. A mass of 20 gives radius 2 and 12 particles, while a mass below 8 gives radius
	// 0 and no spray.
	int64_t swallowed = std::llabs(int64_t(mass));
	if (swallowed > LIFE_LIMIT)
	{
		return LARGEST_SPRAY;
	}
	int64_t radius = swallowed >> 3;
	return int(double(radius * radius) * std::numbers::pi);
}

void Spray(Simulation* sim, int x, int y, int count)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int k = 0; k < count; k++)
	{
		int n = sim->CreatePart(-3, x, y, SPRAY_ELEMENTS[random() % 3]);
		if (n < 0)
		{
			// A failed creation ends the spray only when no free particle slot is left; otherwise
			// just this one is skipped.
			if (sim->firstFreeParticle == -1)
			{
				return;
			}
			continue;
		}
		Particle& particle = sim->parts[n];
		particle.life = random.Between(0, SPRAY_LIFE_MAX);
		particle.temp = SPRAY_TEMPERATURE;
		float turn = random.Uniform01();
		// A draw of 0.25 becomes a quarter turn, so that particle leaves along the y axis.
		float angle = float(double(turn + turn) * std::numbers::pi);
		float speed = SPRAY_SPEED * random.Uniform01();
		particle.vx = std::cos(angle) * speed;
		particle.vy = std::sin(angle) * speed;
	}
}

void Pop(Simulation* sim, int i, int x, int y)
{
	int32_t mass = sim->parts[i].tmp;
	int cx = x / CELL;
	int cy = y / CELL;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			// The burst covers three by three air cells, and those beyond the edge of the map are
			// left out.
			if (cx + dx >= 0 && cx + dx < XCELLS && cy + dy >= 0 && cy + dy < YCELLS)
			{
				sim->pressureMap[cy + dy][cx + dx] += float(mass);
			}
		}
	}
	Spray(sim, x, y, SprayCount(mass));
	sim->KillPart(i);
}
}

int Element_SING::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	// The pull comes before the life test, so the last update still pulls, towards 0, before the
	// pop adds its burst.
	PullPressure(sim, x / CELL, y / CELL, -float(self.life));
	if (self.life >= 1)
	{
		Swallow(sim, self, x, y, pmap);
		return 0;
	}
	Pop(sim, i, x, y);
	return 1;
}

void Element_SING::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].life = RandomGenerator::Instance().Between(LIFE_MIN, LIFE_MAX);
}
