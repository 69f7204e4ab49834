// LSNS: the life sensor. A detection in one frame fires the spark in the next.
#include "simulation/elements/LSNS.h"

#include <cstdint>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FilterLine.h"
#include "simulation/elements/SensorSpark.h"

void Element::Element_LSNS()
{
	Identifier = "DEFAULT_PT_LSNS";
	Name = "LSNS";
	Colour = 0x336699;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Life sensor, creates a spark when there's a nearby particle with a life higher than its temperature.";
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
	Update = &Element_LSNS::update;
	DefaultProperties.temp = 277.15f;
	DefaultProperties.tmp2 = 2;
}

namespace
{
enum Mode
{
	ABOVE_THRESHOLD = 0,
	WRITE_TO_FILT = 1,
	NOT_ABOVE_THRESHOLD = 2,
	READ_FROM_FILT = 3,
};
constexpr double CELSIUS_ZERO = 273.15;
// FILT numbers are offset so that 0 is never an empty filter; the offset wraps like the 32-bit sums it came from.
constexpr uint32_t FILT_NUMBER_BASE = 0x10000000;

struct Sensed
{
	bool found = false;
	int32_t value = 0;
};

void Sense(Particle& self, const Particle& other, double threshold, Sensed& sensed)
{
	int t = other.type;
	int life = other.life;
	switch (self.tmp)
	{
	case NOT_ABOVE_THRESHOLD:
		if (t != PT_METL && threshold >= life)
		{
			self.life = 1;
		}
		break;
	case READ_FROM_FILT:
		if (t == PT_FILT)
		{
			sensed = { true, other.ctype };
		}
		break;
	case WRITE_TO_FILT:
		if (t != PT_LSNS && t != PT_FILT && life >= 0)
		{
			sensed = { true, life };
		}
		break;
	default:
		if (t != PT_METL && life > threshold)
		{
			self.life = 1;
		}
		break;
	}
}

// In each column of the neighbourhood the first particle that is not FILT takes the number.
void WriteLives(Simulation* sim, int x, int y, int32_t life)
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = sim->pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry || PmapType(entry) == PT_FILT)
			{
				continue;
			}
			sim->parts[PmapIndex(entry)].life = life;
			break;
		}
	}
}
}

int Element_LSNS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int range = BeginSensorFrame(sim, i, x, y, self);
	double threshold = self.temp - CELSIUS_ZERO;
	Sensed sensed;
	for (int rx = -range; rx <= range; rx++)
	{
		for (int ry = -range; ry <= range; ry++)
		{
			if ((!rx && !ry) || !Simulation::InBounds(x + rx, y + ry))
			{
				continue;
			}
			uint32_t entry = pmap[y + ry][x + rx];
			if (!entry)
			{
				entry = sim->photons[y + ry][x + rx];
			}
			if (entry)
			{
				Sense(self, parts[PmapIndex(entry)], threshold, sensed);
			}
		}
	}
	if (!sensed.found)
	{
		return 0;
	}
	if (self.tmp == WRITE_TO_FILT)
	{
		WriteFilterLines(sim, x, y, int32_t(uint32_t(sensed.value) + FILT_NUMBER_BASE));
	}
	else if (self.tmp == READ_FROM_FILT)
	{
		WriteLives(sim, x, y, int32_t(uint32_t(sensed.value) - FILT_NUMBER_BASE));
	}
	return 0;
}
