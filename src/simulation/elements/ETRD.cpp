// ETRD: the electrode, between which sparks arc as plasma.
#include "simulation/elements/ETRD.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

namespace
{
// Finds the closest electrode with life 0 to a given particle. The simulation caches how many such
// ready electrodes exist, so a search can end at once when there are none; a full scan sets the
// count and the type-change callback then maintains it. When the particle list is long, a sorted
// list of nearby offsets is tried on the position map first, with the full scan as the fallback.
constexpr int TABLE_RADIUS = 12;
// Only electrodes nearer than this are ever found.
constexpr int DISTANCE_LIMIT = 996;

struct Offset
{
	int32_t dx;
	int32_t dy;
	int32_t distance;
};

// The offsets within TABLE_RADIUS by distance; among equal distances smaller dy, then smaller dx come first.
std::vector<Offset> offsetTable;

void BuildOffsetTable()
{
	// Cleared so that setting up the element again does not append a second copy. Radius 12 gives
	// 313 offsets.
	offsetTable.clear();
	for (int dy = -TABLE_RADIUS; dy <= TABLE_RADIUS; dy++)
	{
		for (int dx = -TABLE_RADIUS; dx <= TABLE_RADIUS; dx++)
		{
			int distance = std::abs(dx) + std::abs(dy);
			if (distance <= TABLE_RADIUS)
			{
				offsetTable.push_back({dx, dy, distance});
			}
		}
	}
	// SearchTable relies on this order to stop early, and the stable sort keeps ties in the order
	// of the loops above.
	std::stable_sort(offsetTable.begin(), offsetTable.end(),
		[](const Offset& a, const Offset& b) { return a.distance < b.distance; });
}

bool IsReadyElectrode(const Particle& particle)
{
	return particle.type == PT_ETRD && particle.life == 0;
}

int DistanceBetween(const Particle& particle, int x, int y)
{
	return std::abs(int(particle.x - float(x))) + std::abs(int(particle.y - float(y)));
}

// The nearest ready electrode by index order, the lowest index among equals; counts them all when count is given.
int ScanParticles(Simulation* sim, int i, int x, int y, int* count)
{
	int best = DISTANCE_LIMIT;
	int result = -1;
	for (int j = 0; j <= sim->lastParticleIndex; j++)
	{
		const Particle& particle = sim->parts[j];
		if (!IsReadyElectrode(particle))
		{
			continue;
		}
		// Particle i is counted too when it is ready, although it cannot be the result: the count
		// describes the whole field.
		if (count)
		{
			(*count)++;
		}
		int distance = DistanceBetween(particle, x, y);
		if (distance < best && j != i)
		{
			best = distance;
			result = j;
		}
	}
	return result;
}

int SearchTable(Simulation* sim, int i, int x, int y)
{
	int best = DISTANCE_LIMIT;
	int result = -1;
	for (const Offset& offset : offsetTable)
	{
		// After a hit at distance 3, the other offsets at 3 fail the strict comparison below and
		// the first one at 4 ends the loop.
		if (offset.distance > best)
		{
			break;
		}
		int px = x + offset.dx;
		int py = y + offset.dy;
		if (!Simulation::InBounds(px, py))
		{
			continue;
		}
		uint32_t entry = sim->pmap[py][px];
		int n = PmapIndex(entry);
		if (PmapType(entry) == PT_ETRD && sim->parts[n].life == 0 && n != i && offset.distance < best)
		{
			best = offset.distance;
			result = n;
		}
	}
	return result;
}
}

void Element::Element_ETRD()
{
	Identifier = "DEFAULT_PT_ETRD";
	Name = "ETRD";
	Colour = 0x404040;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	Description = "Electrode. Creates a surface that allows Plasma arcs. (Use sparingly)";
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
	ChangeType = &Element_ETRD::changeType;
	BuildOffsetTable();
}

void Element_ETRD::changeType(Simulation* sim, int i, int, int, int from, int to)
{
	if (!sim->etrdCountValid)
	{
		return;
	}
	// A change of life alone does not pass through here, so code that makes one has to adjust
	// etrdCount or clear etrdCountValid.
	bool ready = sim->parts[i].life == 0;
	if (from == PT_ETRD)
	{
		if (ready)
		{
			sim->etrdCount += to == PT_ETRD ? 0 : -1;
		}
		return;
	}
	if (to == PT_ETRD && ready)
	{
		sim->etrdCount++;
	}
}

int Element_ETRD::nearestElectrode(Simulation* sim, int i)
{
	if (sim->elementCount[PT_ETRD] == 0)
	{
		return -1;
	}
	int x = int(sim->parts[i].x);
	int y = int(sim->parts[i].y);
	if (!sim->etrdCountValid)
	{
		int count = 0;
		int result = ScanParticles(sim, i, x, y, &count);
		sim->etrdCount = count;
		sim->etrdCountValid = 1;
		return result;
	}
	if (sim->etrdCount <= 0)
	{
		return -1;
	}
	// With 313 offsets the table is tried only above index 626; for shorter lists the plain scan
	// is used directly.
	if (sim->lastParticleIndex > 2 * int(offsetTable.size()))
	{
		int result = SearchTable(sim, i, x, y);
		if (result != -1)
		{
			return result;
		}
	}
	// Still needed after a failed table search, since the nearest electrode may be more than 12
	// away or hidden behind another particle in the map.
	return ScanParticles(sim, i, x, y, nullptr);
}
