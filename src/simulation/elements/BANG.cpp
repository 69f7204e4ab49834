// BANG: TNT, a solid explosive whose connected blocks go off all at once.
#include "simulation/elements/BANG.h"

#include <cstddef>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PropertyDescriptor.h"
#include "simulation/Simulation.h"

// Sets up TNT and runs its fuse, a small state machine in tmp that takes one step per update. Heat
// or an igniting neighbour arms a particle, the armed one floods LIT through the connected block,
// and a lit particle then steps on to Explode. Explode raises the pressure and leaves fire, smoke,
// an ember or nothing in the particle's slot.
void Element::Element_BANG()
{
	Identifier = "DEFAULT_PT_BANG";
	Name = "TNT";
	Colour = 0xC05050;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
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
	Description = "TNT, explodes all at once.";
	Properties = TYPE_SOLID | PROP_NEUTPENETRATE;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_BANG::update;
}

namespace
{
// The fuse states in tmp; any other value explodes.
constexpr int IDLE = 0;
constexpr int ARMED = 1;
constexpr int LIT = 2;
constexpr int EXPLODING = 3;

constexpr float ARMING_TEMPERATURE = 673.0f;
constexpr float BLAST_PRESSURE = 0.5f;
constexpr float FLAME_HEAT = 2225.85f;
constexpr float EMBER_HEAT = 3059.85f;
constexpr int FLAME_CHANCE = 3;
constexpr int SMOKE_LIFE_MIN = 500;
constexpr int SMOKE_LIFE_MAX = 549;
constexpr int EMBER_CHANCE = 15;
constexpr int EMBER_LIFE = 50;
constexpr int EMBER_SPEED = 10;

bool Ignites(int t)
{
	return t == PT_FIRE || t == PT_PLSM || t == PT_SPRK || t == PT_LIGH;
}

// Reads one pixel beyond (x, y) on each side without a bounds check, so the caller must keep off
// the map's outermost pixels.
bool TouchesIgnition(PositionMapRows pmap, int x, int y)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if ((dx || dy) && Ignites(PmapType(pmap[y + dy][x + dx])))
			{
				return true;
			}
		}
	}
	return false;
}

// Remakes particle i as element t in its own slot; true when that worked.
bool Become(Simulation* sim, int i, int x, int y, int t)
{
	return sim->CreatePart(i, x, y, t) == i;
}

void Explode(Simulation* sim, int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	// Read before the slot is remade, as the flame and ember temperatures build on it: 295.15 K
	// gives a flame of 2521 K before clamping.
	float temperature = sim->parts[i].temp;
	sim->pressureMap[y / CELL][x / CELL] += BLAST_PRESSURE;
	// If a remake fails and leaves the slot alone, what remains is unlit TNT that must be armed
	// again.
	sim->parts[i].tmp = IDLE;
	// One in three gives fire or smoke, evenly split, so 1/6 each. Of the other 2/3, one in
	// fifteen becomes an ember, about 4% overall, and the remaining 62% vanish.
	if (random.Chance(1, FLAME_CHANCE))
	{
		bool made = false;
		if (random.Chance(1, 2))
		{
			made = Become(sim, i, x, y, PT_FIRE);
		}
		else
		{
			made = Become(sim, i, x, y, PT_SMKE);
			int life = random.Between(SMOKE_LIFE_MIN, SMOKE_LIFE_MAX);
			if (made)
			{
				sim->parts[i].life = life;
			}
		}
		if (made)
		{
			sim->parts[i].temp = ClampFloat(temperature + FLAME_HEAT, MIN_TEMP, MAX_TEMP);
		}
		return;
	}
	if (random.Chance(1, EMBER_CHANCE))
	{
		bool made = Become(sim, i, x, y, PT_EMBR);
		int vx = random.Between(-EMBER_SPEED, EMBER_SPEED);
		int vy = random.Between(-EMBER_SPEED, EMBER_SPEED);
		if (made)
		{
			Particle& ember = sim->parts[i];
			ember.tmp = 0;
			ember.life = EMBER_LIFE;
			ember.temp = ClampFloat(temperature + EMBER_HEAT, MIN_TEMP, MAX_TEMP);
			ember.vx = float(vx);
			ember.vy = float(vy);
		}
		return;
	}
	sim->KillPart(i);
}
}

int Element_BANG::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	switch (self.tmp)
	{
	case IDLE:
		if (self.temp >= ARMING_TEMPERATURE || TouchesIgnition(pmap, x, y))
		{
			self.tmp = ARMED;
		}
		return 0;
	case ARMED:
		// The flood starts from a place, not a particle, so it runs only when the map's entry here
		// is this particle; one hidden under another merely lights itself.
		if (pmap[y][x] && PmapIndex(pmap[y][x]) == i)
		{
			sim->FloodProperty(x, y, offsetof(Particle, tmp), LIT, int(PropertyType::Integer));
		}
		self.tmp = LIT;
		return 0;
	case LIT:
		self.tmp = EXPLODING;
		return 0;
	default:
		Explode(sim, i, x, y);
		return 1;
	}
}
