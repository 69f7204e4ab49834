// IGNT: ignition cord, which lights from flames and sparks and burns for a few frames, throwing embers and fire.
#include "simulation/elements/IGNT.h"

#include <cstdint>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a cord that burns by two fields: tmp is 0 until it is lit, and life, 3 at first, counts
// the burning updates left. An unlit cord looks for a neighbour that can light it; a lit one
// throws an ember or a flame and loses one life per update. Burning cord lights the next piece
// late in its own countdown, so the fire travels along it with a delay.
void Element::Element_IGNT()
{
	Identifier = "DEFAULT_PT_IGNT";
	Name = "IGNC";
	Colour = 0xC0B050;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_KILL | PROP_SPARKSETTLE;
	Description = "Ignition cord. Burns slowly with fire and sparks.";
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
	Hardness = 1;
	Weight = 100;
	HeatConduct = 88;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_IGNT::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.life = 3;
}

namespace
{
constexpr int LIGHTING_CORD_LIFE = 1;
constexpr int EMBER_CHANCE_NUMERATOR = 2;
constexpr int EMBER_CHANCE_DENOMINATOR = 3;
constexpr int EMBER_LIFE = 30;
constexpr int EMBER_SPEED = 10;
constexpr float EMBER_HEAT = 126.85f;

bool Lights(int rt, const Particle& neighbour)
{
	switch (rt)
	{
	case PT_PLSM:
	case PT_FIRE:
	case PT_LIGH:
	case PT_SPRK:
		return true;
	case PT_IGNT:
		// From life 3, two burning updates bring a cord to 1, the single value at which it lights
		// others.
		return neighbour.life == LIGHTING_CORD_LIFE;
	default:
		return false;
	}
}

// All eight neighbours are looked at, whichever lit the cord.
void LightFromNeighbours(Particle& self, int x, int y, Particle* parts, PositionMapRows pmap)
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if (entry && Lights(PmapType(entry), parts[PmapIndex(entry)]))
			{
				self.tmp = 1;
			}
		}
	}
}

void ThrowEmberOrFlame(Simulation* sim, int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	// Two times in three an ember is tried, otherwise a flame; a failed ember is not replaced by a
	// flame.
	if (random.Chance(EMBER_CHANCE_NUMERATOR, EMBER_CHANCE_DENOMINATOR))
	{
		int dy = random.Between(-1, 1);
		int dx = random.Between(-1, 1);
		int ember = sim->CreatePart(-1, x + dx, y + dy, PT_EMBR);
		// At -1 there is no slot to fill in, yet the cord still loses its life for this update.
		if (ember != -1)
		{
			Particle& thrown = sim->parts[ember];
			thrown.tmp = 0;
			thrown.life = EMBER_LIFE;
			thrown.vx = float(random.Between(-EMBER_SPEED, EMBER_SPEED));
			thrown.vy = float(random.Between(-EMBER_SPEED, EMBER_SPEED));
			// A cord at 295.15 throws an ember at 422, with MAX_TEMP as the ceiling.
			thrown.temp = ClampFloat(sim->parts[i].temp + EMBER_HEAT, MIN_TEMP, MAX_TEMP);
		}
		return;
	}
	// Both offsets can be 0, which aims the flame at the cord's own pixel.
	int dy = random.Between(-1, 1);
	int dx = random.Between(-1, 1);
	sim->CreatePart(-1, x + dx, y + dy, PT_FIRE);
}
}

int Element_IGNT::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.tmp == 0)
	{
		LightFromNeighbours(self, x, y, parts, pmap);
		// A cord lit in this call starts to burn in the next one.
		return 0;
	}
	if (self.life > 0)
	{
		ThrowEmberOrFlame(sim, i, x, y);
		// The record has no PROP_LIFE_DEC, so the countdown is done here and an unlit cord keeps
		// its life.
		self.life--;
	}
	return 0;
}
