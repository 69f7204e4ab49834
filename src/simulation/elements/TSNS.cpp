// TSNS: the temperature sensor, comparing its temperature with that of the particles around it.
#include "simulation/elements/TSNS.h"

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FilterLine.h"
#include "simulation/elements/SensorSpark.h"

void Element::Element_TSNS()
{
	Identifier = "DEFAULT_PT_TSNS";
	Name = "TSNS";
	Description = "Temperature sensor, creates a spark when there's a nearby particle with a greater temperature.";
	Colour = 0xFD00D5;
	MenuSection = SC_SENSOR;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.96f;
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
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_TSNS::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.tmp2 = 2;
}

namespace
{
constexpr int FIRE_WHEN_GREATER = 0;
constexpr int WRITE_TO_FILT = 1;
constexpr int FIRE_WHEN_SMALLER = 2;
constexpr int RANGE_MAX = 25;
constexpr uint32_t FILT_NUMBER_BASE = 0x10000000;

// The particle at the pixel, the energy particle there when no other lies on it, or null.
const Particle* ParticleAt(const Simulation* sim, int x, int y)
{
	uint32_t entry = sim->pmap[y][x];
	if (!entry)
	{
		entry = sim->photons[y][x];
	}
	return entry ? &sim->parts[PmapIndex(entry)] : nullptr;
}

}

int Element_TSNS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	if (self.tmp2 > RANGE_MAX)
	{
		self.tmp2 = RANGE_MAX;
	}
	int range = self.tmp2;
	if (self.life != 0)
	{
		self.life = 0;
		SparkConductorsAround(sim, i, x, y);
	}
	if (range < 0)
	{
		return 0;
	}
	bool found = false;
	int value = 0;
	for (int dx = -range; dx <= range; dx++)
	{
		for (int dy = -range; dy <= range; dy++)
		{
			const Particle* other = (dx || dy) && Simulation::InBounds(x + dx, y + dy) ? ParticleAt(sim, x + dx, y + dy) : nullptr;
			if (!other)
			{
				continue;
			}
			int t = other->type;
			bool sensed = t != PT_TSNS && t != PT_METL;
			if (self.tmp == FIRE_WHEN_GREATER && sensed && other->temp > self.temp)
			{
				self.life = 1;
			}
			else if (self.tmp == FIRE_WHEN_SMALLER && sensed && other->temp < self.temp)
			{
				self.life = 1;
			}
			else if (self.tmp == WRITE_TO_FILT && t != PT_FILT && t != PT_TSNS)
			{
				value = TruncateToInt(other->temp);
				found = true;
			}
		}
	}
	if (self.tmp == WRITE_TO_FILT && found)
	{
		WriteFilterLines(sim, x, y, int32_t(FILT_NUMBER_BASE + uint32_t(value)));
	}
	return 0;
}
