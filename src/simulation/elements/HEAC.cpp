// HEAC: the rapid heat conductor, averaging the temperature of the heat partners it sees four pixels around.
#include "simulation/elements/HEAC.h"

#include <cstdlib>
#include <utility>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_HEAC()
{
	Identifier = "DEFAULT_PT_HEAC";
	Name = "HEAC";
	Colour = 0xCB6351;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Rapid heat conductor.";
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
	Meltable = 1;
	Hardness = 0;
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
	HighTemperature = 1887.15f;
	HighTemperatureTransition = NT;
	Update = &Element_HEAC::update;
}

namespace
{
constexpr int REACH = 4;
constexpr int SWITCH_ON = 10;

bool CarriesHeat(const Simulation* sim, uint32_t entry)
{
	int t = PmapType(entry);
	return sim->elements[t].HeatConduct != 0 && !(t == PT_HSWC && sim->parts[PmapIndex(entry)].life != SWITCH_ON);
}

bool BlocksHeat(const Simulation* sim, int x, int y)
{
	uint32_t entry = sim->pmap[y][x];
	return entry && !CarriesHeat(sim, entry);
}

// The points HEAC reaches: inside the field and seen along a line of heat carriers.
bool Reaches(Simulation* sim, int x, int y, int px, int py)
{
	return Simulation::InBounds(px, py) && !Element_HEAC::isPathBlocked(sim, x, y, px, py);
}

// The partners: at most a particle and a photon at each of the nine points.
constexpr int MOST_PARTNERS = 18;

struct Partners
{
	Particle* particles[MOST_PARTNERS];
	int count = 0;
};

Partners FindPartners(Simulation* sim, int x, int y)
{
	Partners partners;
	for (int dx = -REACH; dx <= REACH; dx += REACH)
	{
		for (int dy = -REACH; dy <= REACH; dy += REACH)
		{
			int px = x + dx;
			int py = y + dy;
			if (!Reaches(sim, x, y, px, py))
			{
				continue;
			}
			for (uint32_t entry : {sim->pmap[py][px], sim->photons[py][px]})
			{
				if (entry && CarriesHeat(sim, entry))
				{
					partners.particles[partners.count++] = &sim->parts[PmapIndex(entry)];
				}
			}
		}
	}
	return partners;
}
}

bool Element_HEAC::isPathBlocked(Simulation* sim, int x1, int y1, int x2, int y2)
{
	bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
	int majorStart = steep ? y1 : x1;
	int majorEnd = steep ? y2 : x2;
	int minorStart = steep ? x1 : y1;
	int minorEnd = steep ? x2 : y2;
	if (majorStart > majorEnd)
	{
		std::swap(majorStart, majorEnd);
		std::swap(minorStart, minorEnd);
	}
	int step = minorEnd > minorStart ? 1 : -1;
	int majorLength = majorEnd - majorStart;
	float slope = majorLength ? float(std::abs(minorEnd - minorStart)) / float(majorLength) : 0.0f;
	auto blocked = [&](int major, int minor) { return steep ? BlocksHeat(sim, minor, major) : BlocksHeat(sim, major, minor); };
	float error = 0.0f;
	int minor = minorStart;
	for (int major = majorStart; major <= majorEnd; major++)
	{
		if (blocked(major, minor))
		{
			return true;
		}
		error += slope;
		if (error >= 0.5f)
		{
			minor += step;
			bool inside = step > 0 ? minor <= minorEnd : minor >= minorEnd;
			if (inside && blocked(major, minor))
			{
				return true;
			}
			error -= 1.0f;
		}
	}
	return false;
}

// The partners are found once: setting temperatures changes neither the map nor which particles carry heat.
int Element_HEAC::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Partners partners = FindPartners(sim, x, y);
	if (partners.count == 0)
	{
		return 0;
	}
	float sum = 0.0f;
	for (int k = 0; k < partners.count; k++)
	{
		sum += partners.particles[k]->temp;
	}
	float average = sum / float(partners.count);
	parts[i].temp = average;
	for (int k = 0; k < partners.count; k++)
	{
		partners.particles[k]->temp = average;
	}
	return 0;
}
