// PLNT: plant, which drinks water to grow, sprouts vines along wood, breathes smoke into oxygen and scorches.
#include "simulation/elements/PLNT.h"

#include <algorithm>
#include <cstdint>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a plant whose update first lets each occupied neighbour pixel act on it, then runs the
// steps that concern the plant alone. The two stages meet in life: smoke or carbon dioxide starts
// a countdown there, and a later update releases oxygen when it reaches its end value. The highest
// scorching temperature is kept in tmp2, which graphics reads to tint the plant.
void Element::Element_PLNT()
{
	Identifier = "DEFAULT_PT_PLNT";
	Name = "PLNT";
	Colour = 0x0CAC00;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	Description = "Plant, drinks water and grows.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 20;
	Explosive = 0;
	Meltable = 0;
	Hardness = 10;
	Weight = 100;
	HeatConduct = 65;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x7C000;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_PLNT::update;
	Graphics = &Element_PLNT::graphics;
}

namespace
{
constexpr int VINE_GROWING_PLANT = 1;
constexpr int VINE_TRY_MASK = 3;
constexpr int DRINKING_CHANCE_DENOMINATOR = 50;
constexpr int LAVA_CHANCE_DENOMINATOR = 50;
constexpr int BREATHING_CHANCE_DENOMINATOR = 50;
constexpr int BURNING_LIFE = 4;
constexpr int BREATHING_DELAY_MIN = 60;
constexpr int BREATHING_DELAY_MAX = 119;
constexpr int BREATHING_OUT_LIFE = 2;
constexpr float SCORCHING_TEMPERATURE = 350.0f;

constexpr float SCORCH_BASE = 300.0f;
constexpr float FROST_BASE = 273.0f;

// One draw for every wood neighbour, whether or not a vine may grow.
void GrowVine(Simulation* sim, const Particle& plant, int s, const Particle& wood, PositionMapRows pmap)
{
	int v = RandomGenerator::Instance()();
	// The mask lets through draws whose two lowest bits are clear, one in four.
	if (s <= 0 || (v & VINE_TRY_MASK) || plant.tmp != VINE_GROWING_PLANT)
	{
		return;
	}
	// Higher bits of the same draw pick the direction: v = 72 passes the mask, 72 >> 3 = 9 gives
	// dx = -1 and 72 >> 5 = 2 gives dy = 1.
	int dx = ((v >> 3) % 3) - 1;
	int dy = ((v >> 5) % 3) - 1;
	if (!dx && !dy)
	{
		return;
	}
	// The offset starts at the wood, so a vine can appear two pixels from the plant.
	int vx = PixelOf(wood.x) + dx;
	int vy = PixelOf(wood.y) + dy;
	if (pmap[vy][vx])
	{
		return;
	}
	int vine = sim->CreatePart(-1, vx, vy, PT_VINE);
	if (vine >= 0)
	{
		sim->parts[vine].temp = plant.temp;
	}
}

// present: the plant (or the fire it became) still holds slot i; a change into a disabled FIRE frees the slot, whose
// fields must then stay untouched while the draws go on as usual.
void ReactWithNeighbour(Simulation* sim, int i, int x, int y, int s, int q, int rt, PositionMapRows pmap,
	bool& present)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle* parts = sim->parts.get();
	switch (rt)
	{
	case PT_WOOD:
		GrowVine(sim, parts[i], s, parts[q], pmap);
		break;
	case PT_WATR:
		// The water's own slot q is reused for the new plant, and its life is cleared only if the
		// creation succeeded, so no breathing countdown is running.
		if (random.Chance(1, DRINKING_CHANCE_DENOMINATOR) &&
			sim->CreatePart(q, PixelOf(parts[q].x), PixelOf(parts[q].y), PT_PLNT, -1) >= 0)
		{
			parts[q].life = 0;
		}
		break;
	case PT_LAVA:
		if (random.Chance(1, LAVA_CHANCE_DENOMINATOR))
		{
			sim->ChangePartType(i, x, y, PT_FIRE);
			// Once false, present stays false for the rest of the scan, even if a particle created
			// later takes the freed slot.
			present = present && parts[i].type;
			if (present)
			{
				parts[i].life = BURNING_LIFE;
			}
		}
		break;
	case PT_SMKE:
	case PT_CO2:
		if (random.Chance(1, BREATHING_CHANCE_DENOMINATOR))
		{
			sim->KillPart(q);
			// Another smoke neighbour in the same scan overwrites the delay with a new one.
			int delay = random.Between(BREATHING_DELAY_MIN, BREATHING_DELAY_MAX);
			if (present)
			{
				parts[i].life = delay;
			}
		}
		break;
	default:
		break;
	}
}

void BreatheOut(Simulation* sim, int x, int y, PositionMapRows pmap)
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if ((rx || ry) && !pmap[y + ry][x + rx])
			{
				sim->CreatePart(-1, x + rx, y + ry, PT_O2);
			}
		}
	}
}
}

// A plant that caught fire from lava goes on with the rest of its neighbours and steps.
int Element_PLNT::update(Simulation* sim, int i, int x, int y, int s, int, Particle* parts, PositionMapRows pmap)
{
	bool present = true;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// The centre is skipped because it is the plant's own pixel.
			if ((rx || ry) && entry)
			{
				ReactWithNeighbour(sim, i, x, y, s, PmapIndex(entry), PmapType(entry), pmap, present);
			}
		}
	}
	if (!present)
	{
		return 0;
	}
	Particle& self = parts[i];
	// Tests for equality, so a resting plant at life 0 does not breathe out; clearing life
	// afterwards ends the countdown.
	if (self.life == BREATHING_OUT_LIFE)
	{
		BreatheOut(sim, x, y, pmap);
		self.life = 0;
	}
	// The record only rises, so scorching remains visible after the plant cools.
	if (self.temp > SCORCHING_TEMPERATURE && float(self.tmp2) < self.temp)
	{
		self.tmp2 = TruncateToInt(self.temp);
	}
	return 0;
}

int Element_PLNT::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb, int&,
	int&, int&, int&)
{
	// Recording starts above 350, so between 300 and 350 an unscorched plant's tint follows its
	// present temperature and fades with it.
	float hottest = std::max(float(particle->tmp2), particle->temp);
	if (hottest > SCORCH_BASE)
	{
		float v = hottest - SCORCH_BASE;
		// At 500, v is 200: red and blue gain 40 and green loses 100. The caps are reached at v =
		// 290 for red, 204 for green and 350 for blue.
		colr += int(ClampFloat(v * 0.2f, 0.0f, 58.0f));
		colg -= int(ClampFloat(v * 0.5f, 0.0f, 102.0f));
		colb += int(ClampFloat(v * 0.2f, 0.0f, 70.0f));
	}
	// A scorched plant never gets this tint, since its tmp2 keeps hottest above the limit. At 233,
	// v is 40, adding 10 to green and 26 to blue.
	if (hottest < FROST_BASE)
	{
		float v = FROST_BASE - hottest;
		colg += int(ClampFloat(v * 0.25f, 0.0f, 255.0f));
		colb += int(ClampFloat(v * 0.6666667f, 0.0f, 255.0f));
	}
	return 0;
}
