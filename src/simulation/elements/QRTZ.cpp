// QRTZ: quartz, a crystal that shatters on pressure jumps, soaks up salt water and grows new crystals from it.
#include "simulation/elements/QRTZ.h"

#include <algorithm>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

// Each update breaks, feeds and grows the crystal in that order, with tmp as the growth store. A
// pressure jump turns QRTZ into PQRT, salt water beside it may be eaten into the store, and a
// crystal at rest with a store and life at 0 spends one unit on a new crystal or evens the store
// out with poorer QRTZ. Breaking comes first because it sets life, which bars growth in the same
// update. The tint in tmp2 passes from parent to child.
void Element::Element_QRTZ()
{
	Identifier = "DEFAULT_PT_QRTZ";
	Name = "QRTZ";
	Description = "Quartz, breakable mineral. Conducts but becomes brittle at lower temperatures.";
	Colour = 0xAADDDD;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_HOT_GLOW | PROP_LIFE_DEC;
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
	HeatConduct = 3;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 2573.15f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_QRTZ::update;
	Graphics = &Element_QRTZ::graphics;
	Create = &Element_QRTZ::create;
}

namespace
{
// A finished crystal: it absorbs, grows and receives nothing.
constexpr int FINISHED = -1;
constexpr int LIFE_LIMIT = 5;
constexpr int SALT_WATER_CHANCE = 500;
constexpr float REST_SPEED_SQUARED = 0.2f;
constexpr int GROWTH_TRIALS = 9;
constexpr int GROWTH_DRAW_RANGE = 1023;
constexpr int FINISH_CHILD_CHANCE = 2;
constexpr int FINISH_PARENT_CHANCE = 15;
constexpr float THIRD = 0.33333334f;
constexpr double SHATTER_SHARE = 0.05;
constexpr int LAST_TINT = 10;
constexpr int MIDDLE_TINT = 5;
constexpr int TINT_STEP = 16;
// Beyond this the shift has taken any colour byte out of 0..255, where the renderer clamps it anyway.
constexpr int64_t TINT_SHIFT_LIMIT = 512;

// The pressure map is coarser than the pixels: integer division by CELL gives the pixels of one
// cell the same value.
float PressureAt(const Simulation* sim, int x, int y)
{
	return sim->pressureMap[y / CELL][x / CELL];
}

// The pressure of the cell against that of the last frame; true when the jump shattered the crystal.
bool Shatters(Simulation* sim, Particle& self, int x, int y)
{
	self.pavg0 = self.pavg1;
	self.pavg1 = PressureAt(sim, x, y);
	double change = double(self.pavg1 - self.pavg0);
	// The limit follows the temperature, so cold quartz breaks sooner: at 300 K it is 300 / 3 ×
	// 0.05 = 5 either way, at 150 K only 2.5.
	double threshold = double(self.temp * THIRD);
	return change > SHATTER_SHARE * threshold || change < -SHATTER_SHARE * threshold;
}

// Each salt water neighbour gets its own 1 in 500 draw, so one update can add several units.
void AbsorbSaltWater(Simulation* sim, Particle& self, int x, int y, PositionMapRows pmap)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((dx || dy) && PmapType(entry) == PT_SLTW && entry &&
				RandomGenerator::Instance().Chance(1, SALT_WATER_CHANCE))
			{
				sim->KillPart(PmapIndex(entry));
				self.tmp = SaturatedSum(self.tmp, 1);
			}
		}
	}
}

// Grows one crystal into the pixel r picks when it is free; true when it did.
bool GrowCrystal(Simulation* sim, int i, int t, int x, int y, int r, PositionMapRows pmap)
{
	// One draw gives both offsets, the row from its higher bits: r = 20 gives 20 % 3 - 1 = 1 and
	// (20 >> 3) % 3 - 1 = 1, the pixel (x + 1, y + 1).
	int nx = x + r % 3 - 1;
	int ny = y + (r >> 3) % 3 - 1;
	if (pmap[ny][nx])
	{
		return false;
	}
	int n = sim->CreatePart(-1, nx, ny, PT_QRTZ);
	if (n < 0)
	{
		return false;
	}
	Particle& self = sim->parts[i];
	Particle& crystal = sim->parts[n];
	crystal.temp = self.temp;
	crystal.tmp2 = self.tmp2;
	self.tmp--;
	// t is the type from the start of the update: broken quartz that manages to grow becomes QRTZ
	// again.
	if (t == PT_PQRT)
	{
		sim->ChangePartType(i, x, y, PT_QRTZ);
	}
	RandomGenerator& random = RandomGenerator::Instance();
	if (random.Chance(1, FINISH_CHILD_CHANCE))
	{
		crystal.tmp = FINISHED;
	}
	else if (self.tmp == 0 && random.Chance(1, FINISH_PARENT_CHANCE))
	{
		self.tmp = FINISHED;
	}
	return true;
}

// Passes part of the store to a poorer QRTZ at (x + rx, y + ry); true when it did.
bool ShareStore(Simulation* sim, Particle& self, int x, int y, PositionMapRows pmap)
{
	uint32_t entry = pmap[y][x];
	if (PmapType(entry) != PT_QRTZ || !entry)
	{
		return false;
	}
	Particle& other = sim->parts[PmapIndex(entry)];
	if (other.tmp < 0 || other.tmp >= self.tmp)
	{
		return false;
	}
	int difference = self.tmp - other.tmp;
	// Halving a difference of 1 would move nothing, so that unit moves whole: stores of 7 and 2
	// become 5 and 4, while 3 and 2 become 2 and 3.
	int share = difference == 1 ? 1 : difference / 2;
	other.tmp += share;
	self.tmp -= share;
	return true;
}

// Needs tmp above 0. At most one crystal grows and the first share ends the call, so the store
// cannot be overspent.
void GrowAndShare(Simulation* sim, int i, int t, int x, int y, PositionMapRows pmap)
{
	bool grown = false;
	for (int trial = 0; trial < GROWTH_TRIALS; trial++)
	{
		int r = RandomGenerator::Instance()() % GROWTH_DRAW_RANGE;
		int rx = r % 5 - 2;
		int ry = (r >> 3) % 5 - 2;
		if (!rx && !ry)
		{
			continue;
		}
		if (!grown)
		{
			grown = GrowCrystal(sim, i, t, x, y, r, pmap);
		}
		if (ShareStore(sim, sim->parts[i], x + rx, y + ry, pmap))
		{
			return;
		}
	}
}
}

int Element_QRTZ::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int t = self.type;
	// The type test comes first, so PQRT skips Shatters and the pressures noted in it stay as they
	// were.
	if (t == PT_QRTZ && Shatters(sim, self, x, y))
	{
		sim->ChangePartType(i, x, y, PT_PQRT);
		if (!self.type)
		{
			return 1;
		}
		self.life = LIFE_LIMIT;
	}
	else if (self.life > LIFE_LIMIT)
	{
		self.life = LIFE_LIMIT;
	}
	if (self.tmp == FINISHED)
	{
		return 0;
	}
	AbsorbSaltWater(sim, self, x, y, pmap);
	bool atRest = self.vx * self.vx + self.vy * self.vy < REST_SPEED_SQUARED;
	if (self.tmp <= 0 || !atRest || self.life > 0)
	{
		return 0;
	}
	GrowAndShare(sim, i, t, x, y, pmap);
	return 0;
}

int Element_QRTZ::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	// Tint 5 leaves the colour alone, 0 gives -80 and 10 gives +80. The 64-bit product keeps an
	// extreme tmp2 from overflowing before the clamp.
	int shift = int(std::clamp((int64_t(particle->tmp2) - MIDDLE_TINT) * TINT_STEP, -TINT_SHIFT_LIMIT,
		TINT_SHIFT_LIMIT));
	colr += shift;
	colg += shift;
	colb += shift;
	return 0;
}

void Element_QRTZ::create(Simulation* sim, int i, int x, int y, int, int)
{
	sim->parts[i].tmp2 = RandomGenerator::Instance().Between(0, LAST_TINT);
	// Without this, a crystal placed in a cell already under high pressure could take that for a
	// jump and break at once.
	sim->parts[i].pavg1 = PressureAt(sim, x, y);
}
