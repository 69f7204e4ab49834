// LSNS: the life sensor. A detection in one frame fires the spark in the next.
#include "simulation/elements/LSNS.h"

#include <algorithm>
#include <cstdint>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FilterLine.h"
#include "simulation/elements/SensedBox.h"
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

using sensing::BoxAround;
using sensing::ParticleAt;
using sensing::SensedBox;

// Whether a particle in the row from firstX to lastX passes the test.
template<typename Test>
bool AnyInRow(const Simulation* sim, int y, int firstX, int lastX, Test test)
{
	const uint32_t* row = sim->pmap[y];
	const uint32_t* photonRow = sim->photons[y];
	const Particle* parts = sim->parts.get();
	for (int cx = firstX; cx <= lastX; cx++)
	{
		uint32_t entry = row[cx] ? row[cx] : photonRow[cx];
		if (entry && test(parts[PmapIndex(entry)]))
		{
			return true;
		}
	}
	return false;
}

// The common sensor's square, of radius 2 and inside the field, read whole: the empty pixels and the own one are
// masked out rather than skipped, so that no branch depends on what lies around. Test takes every particle.
template<typename Test>
bool AnyInSquareOfTwo(const Simulation* sim, int x, int y, Test test)
{
	const Particle* parts = sim->parts.get();
	bool found = false;
	for (int ry = -2; ry <= 2; ry++)
	{
		const uint32_t* row = sim->pmap[y + ry] + x;
		const uint32_t* photonRow = sim->photons[y + ry] + x;
		for (int rx = -2; rx <= 2; rx++)
		{
			uint32_t entry = row[rx] ? row[rx] : photonRow[rx];
			found |= (entry != 0) & (rx || ry) & test(parts[PmapIndex(entry)]);
		}
	}
	return found;
}

// Whether a particle around passes the test. Each one found lights the same spark, so the first settles it and the
// rows can be taken in memory order.
template<typename Test>
bool AnySensed(const Simulation* sim, int x, int y, const SensedBox& box, Test test)
{
	if (box.firstX == x - 2 && box.lastX == x + 2 && box.firstY == y - 2 && box.lastY == y + 2)
	{
		return AnyInSquareOfTwo(sim, x, y, test);
	}
	for (int cy = box.firstY; cy <= box.lastY; cy++)
	{
		bool found = cy == y ? AnyInRow(sim, cy, box.firstX, x - 1, test) || AnyInRow(sim, cy, x + 1, box.lastX, test)
							 : AnyInRow(sim, cy, box.firstX, box.lastX, test);
		if (found)
		{
			return true;
		}
	}
	return false;
}

// The last particle around, in the scan's order of columns and then rows, that passes the test, whose number the
// sensor hands on; found first by scanning backwards.
template<typename Test>
const Particle* LastSensed(const Simulation* sim, int x, int y, const SensedBox& box, Test test)
{
	for (int cx = box.lastX; cx >= box.firstX; cx--)
	{
		for (int cy = box.lastY; cy >= box.firstY; cy--)
		{
			const Particle* other = cx != x || cy != y ? ParticleAt(sim, cx, cy) : nullptr;
			if (other && test(*other))
			{
				return other;
			}
		}
	}
	return nullptr;
}

bool Fires(const Simulation* sim, int x, int y, const SensedBox& box, const Particle& self)
{
	double threshold = self.temp - CELSIUS_ZERO;
	if (self.tmp == NOT_ABOVE_THRESHOLD)
	{
		return AnySensed(sim, x, y, box,
			[threshold](const Particle& other) { return (other.type != PT_METL) & (threshold >= other.life); });
	}
	return AnySensed(sim, x, y, box,
		[threshold](const Particle& other) { return (other.type != PT_METL) & (other.life > threshold); });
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

int Element_LSNS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	int range = BeginSensorFrame(sim, i, x, y, self);
	if (range < 0)
	{
		return 0;
	}
	SensedBox box = BoxAround(x, y, range);
	if (self.tmp == WRITE_TO_FILT)
	{
		const Particle* written = LastSensed(sim, x, y, box, [](const Particle& other) {
			return other.type != PT_LSNS && other.type != PT_FILT && other.life >= 0;
		});
		if (written)
		{
			WriteFilterLines(sim, x, y, int32_t(uint32_t(written->life) + FILT_NUMBER_BASE));
		}
	}
	else if (self.tmp == READ_FROM_FILT)
	{
		const Particle* read = LastSensed(sim, x, y, box, [](const Particle& other) { return other.type == PT_FILT; });
		if (read)
		{
			WriteLives(sim, x, y, int32_t(uint32_t(read->ctype) - FILT_NUMBER_BASE));
		}
	}
	else if (Fires(sim, x, y, box, self))
	{
		self.life = 1;
	}
	return 0;
}
