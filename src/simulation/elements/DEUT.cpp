// DEUT: heavy water, whose particles hold a variable amount of matter that follows temperature and gravity.
#include "simulation/elements/DEUT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StoredUnits.h"

// Registers heavy water and moves its matter between particles. Life counts the units held beyond
// the particle itself, so a particle with life 10 stands for 11 units. Each update works out a
// balance from temperature and gravity, then absorbs neighbours when below it or sheds new
// particles when above it, and finally levels the counts with its surroundings. Merge and Spread
// both keep the total number of units unchanged.
void Element::Element_DEUT()
{
	Identifier = "DEFAULT_PT_DEUT";
	Name = "DEUT";
	Colour = 0x00153F;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_NEUTPASS;
	Description = "Deuterium oxide. Volume changes with temp, radioactive with neutrons.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 31;
	HeatConduct = 251;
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
	Update = &Element_DEUT::update;
	Graphics = &Element_DEUT::graphics;
	DefaultProperties.life = 10;
}

namespace
{
constexpr float WHOLE_UNITS_FLOAT = 10000.0f;
constexpr uint32_t WHOLE_UNITS = 10000;
constexpr float TEMPERATURE_OFFSET = 2.0f;
constexpr int BALANCE_AT_ZERO = 4999;
constexpr float GRAVITY_FACTOR_LIMIT = 5.0f;
constexpr float GRAVITY_FACTOR_SPAN = 8.0f;
constexpr float GRAVITY_OFFSET = 2.0f;
constexpr int MERGING_CHANCE_DENOMINATOR = 3;

constexpr int GLOWING_ABOVE = 239;
constexpr int GLOW_ALPHA = 60;
constexpr int GLOW_BRIGHTENING = 255;

// How much matter the particle holds at balance: fewer units the warmer it is, more under strong gravity.
int Balance(Simulation* sim, const Particle& self, int x, int y, RandomGenerator& random)
{
	float gravity = float(double(std::fabs(sim->gravityFieldY[y / CELL][x / CELL])) +
		double(std::fabs(sim->gravityFieldX[y / CELL][x / CELL])));
	float offset = TEMPERATURE_OFFSET;
	int balance = BALANCE_AT_ZERO;
	if (self.temp > 0.0f)
	{
		offset = self.temp + TEMPERATURE_OFFSET;
		// At 293.15 the offset is 295.15, and 10000 / 295.15 - 1 = 32.88 is cut to 32.
		balance = TruncateToInt(WHOLE_UNITS_FLOAT / offset - 1.0f);
	}
	// The divisor is a positive 32-bit value, so the remainder is taken in 32 bits, a shorter division than in 64.
	uint32_t divisor = uint32_t(std::max<int32_t>(TruncateToInt(offset), 1));
	// Makes up on average for the fraction cut off above: 10000 % 295 = 265, so 32 becomes 33 in
	// 265 of 295 cases. The lower bound of 1 on the divisor rules out a division by zero.
	if (random.Chance(int32_t(WHOLE_UNITS % divisor), divisor))
	{
		balance++;
	}
	// Without gravity the factor is 5 - 8 / 2 = 1. A strength of 2 gives 3, and however strong the
	// field, it stays below 5.
	float factor = GRAVITY_FACTOR_LIMIT - GRAVITY_FACTOR_SPAN / (gravity + GRAVITY_OFFSET);
	return TruncateToInt(factor * float(balance));
}

void Merge(Simulation* sim, Particle& self, int x, int y, int balance, PositionMapRows pmap, RandomGenerator& random)
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// Life is compared again for each neighbour, because an absorbed one has raised it.
			if ((!rx && !ry) || PmapType(entry) != PT_DEUT || self.life >= balance ||
				!random.Chance(1, MERGING_CHANCE_DENOMINATOR))
			{
				continue;
			}
			int n = PmapIndex(entry);
			int64_t theirs = sim->parts[n].life;
			// Strictly less leaves room for the extra unit. With balance 33 and life 20, a
			// neighbour with 12 fits (20 + 12 + 1 = 33) and one with 13 does not. The 64-bit
			// difference cannot overflow.
			if (theirs < int64_t(balance) - self.life)
			{
				self.life = units::Saturated(self.life + theirs + 1);
				sim->KillPart(n);
			}
		}
	}
}

void Spread(Simulation* sim, int i, int x, int y, int balance, PositionMapRows pmap)
{
	Particle& self = sim->parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			// Checked before each pixel, so shedding stops as soon as the balance is reached; one
			// update makes at most eight particles.
			if (self.life <= balance)
			{
				return;
			}
			if ((!rx && !ry) || pmap[y + ry][x + rx] || self.life < 1)
			{
				continue;
			}
			int spread = sim->CreatePart(-1, x + rx, y + ry, PT_DEUT);
			if (spread >= 0)
			{
				// The unit is paid only after the creation succeeded, otherwise a failure would
				// lose matter.
				self.life--;
				sim->parts[spread].temp = self.temp;
				// Replaces the default life of 10, which would add matter from nothing. The new
				// particle itself is the unit given up: life 40 becomes 39 plus one particle with
				// 0.
				sim->parts[spread].life = 0;
			}
		}
	}
}
}

int Element_DEUT::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	units::FetchNeighbourCounts(&Particle::life, x, y, parts, pmap);
	int balance = Balance(sim, self, x, y, random);
	if (self.life < balance)
	{
		Merge(sim, self, x, y, balance, pmap, random);
	}
	else if (self.life > balance)
	{
		Spread(sim, i, x, y, balance, pmap);
	}
	// Runs after merging or spreading, and also when the particle is already at its balance.
	units::Level(self, &Particle::life, PT_DEUT, x, y, parts, pmap, random);
	return 0;
}

int Element_DEUT::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	int life = particle->life;
	if (life > GLOWING_ABOVE)
	{
		firea = GLOW_ALPHA;
		colr += GLOW_BRIGHTENING;
		colg += GLOW_BRIGHTENING;
		colb += GLOW_BRIGHTENING;
		// Copied after the brightening, so that the glow has the raised colour.
		firer = colr;
		fireg = colg;
		fireb = colb;
		pixelMode |= PMODE_GLOW | FIRE_ADD;
		return 0;
	}
	// The channels rise at the ratio 1 : 2 : 3, which shifts the colour towards blue: life 20 adds
	// 20, 40 and 60. A life of zero or less leaves the base colour.
	if (life > 0)
	{
		colr += life;
		colg += 2 * life;
		colb += 3 * life;
	}
	pixelMode |= PMODE_BLUR;
	return 0;
}
