// MERC: mercury, a conducting liquid whose volume follows its temperature through the units each particle stores.
#include "simulation/elements/MERC.h"

#include <algorithm>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StoredUnits.h"

// Keeps each mercury particle's stored units in tmp matched to a capacity that shrinks as it heats
// up. The update works out the capacity first, then either releases surplus units as new particles
// or swallows neighbouring mercury, and levels the stores with the neighbours last. A particle
// stands for its stored units plus one for itself, and both paths preserve that sum.
void Element::Element_MERC()
{
	Identifier = "DEFAULT_PT_MERC";
	Name = "MERC";
	Colour = 0x736B6D;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTABSORB | PROP_LIFE_DEC;
	Description = "Mercury. Volume changes with temperature, Conductive.";
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.3f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 91;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_MERC::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.tmp = 10;
}

namespace
{
constexpr float UNITS_AT_ZERO = 10000.0f;
constexpr int64_t WHOLE_UNITS = 10000;
constexpr int CAPACITY_AT_ZERO = 9999;
constexpr int STORE_MAX = 10000;
constexpr int SWALLOWING_CHANCE_DENOMINATOR = 3;

// How many units fit at the particle's temperature, rounded at random; a temperature below zero or not a number,
// which only saves and scripts bring, counts as zero.
int Capacity(Particle& self, RandomGenerator& random)
{
	int capacity;
	if (!(self.temp >= 0.0f))
	{
		self.temp = 0.0f;
		capacity = CAPACITY_AT_ZERO;
	}
	else
	{
		// At 295.15 this is 10000 / 296.15 - 1 = 32.77, cut to 32.
		capacity = TruncateToInt(UNITS_AT_ZERO / (self.temp + 1.0f) - 1.0f);
	}
	// The remainder restores on average what the cut loses: at 295.15 the divisor is 296 and 10000
	// % 296 = 232, so the result is 33 in 232 of 296 draws and 32 otherwise.
	int64_t divisor = int64_t(TruncateToInt(self.temp)) + 1;
	if (random.Chance(int32_t(WHOLE_UNITS % divisor), uint32_t(divisor)))
	{
		capacity++;
	}
	return capacity;
}

// Hands one unit to each empty neighbour until the store is down to the capacity; whatever finds
// no room stays stored for a later update.
void Release(Simulation* sim, int i, int x, int y, int capacity, PositionMapRows pmap)
{
	Particle& self = sim->parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if ((!rx && !ry) || pmap[y + ry][x + rx] || self.tmp <= std::max(capacity, 0))
			{
				continue;
			}
			int released = sim->CreatePart(-1, x + rx, y + ry, PT_MERC, -1);
			if (released < 0)
			{
				// A refused creation must not cost a unit, so the decrement comes only after
				// success.
				continue;
			}
			self.tmp--;
			sim->parts[released].temp = self.temp;
			// The new particle itself is the released unit, so its store has to start empty
			// instead of at the default 10.
			sim->parts[released].tmp = 0;
			sim->parts[released].dcolour = self.dcolour;
		}
	}
}

void Swallow(Simulation* sim, int i, int x, int y, int capacity, PositionMapRows pmap, RandomGenerator& random)
{
	Particle& self = sim->parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || PmapType(entry) != PT_MERC || self.tmp >= capacity ||
				!random.Chance(1, SWALLOWING_CHANCE_DENOMINATOR))
			{
				continue;
			}
			int n = PmapIndex(entry);
			// The neighbour's tmp has not been clamped here, so the sum is taken in 64 bits.
			int64_t total = int64_t(self.tmp) + sim->parts[n].tmp;
			if (total < capacity)
			{
				// The extra one is the swallowed particle itself: stores of 5 and 3 become 9.
				self.tmp = units::Saturated(total + 1);
				sim->KillPart(n);
			}
		}
	}
}
}

int Element_MERC::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	units::FetchNeighbourCounts(&Particle::tmp, x, y, parts, pmap);
	int capacity = Capacity(self, random);
	// Clamped before the comparison, so that neither branch starts from a store outside 0 to
	// 10000.
	self.tmp = std::clamp(self.tmp, 0, STORE_MAX);
	if (self.tmp >= capacity)
	{
		Release(sim, i, x, y, capacity, pmap);
	}
	else
	{
		Swallow(sim, i, x, y, capacity, pmap, random);
	}
	units::Level(self, &Particle::tmp, PT_MERC, x, y, parts, pmap, random);
	return 0;
}
