// HEAC: the rapid heat conductor, averaging the temperature of the heat partners it sees four pixels around.
#include "simulation/elements/HEAC.h"

#include <array>
#include <cstdint>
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

// Steps along the pixel line from the first point to the second, from whichever end has the lower major coordinate,
// and stops at the first pixel for which blocked(x, y) is true; true then.
template<typename Blocked>
bool TracePath(int x1, int y1, int x2, int y2, Blocked blocked)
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
	auto blockedAt = [&](int major, int minor) { return steep ? blocked(minor, major) : blocked(major, minor); };
	float error = 0.0f;
	int minor = minorStart;
	for (int major = majorStart; major <= majorEnd; major++)
	{
		if (blockedAt(major, minor))
		{
			return true;
		}
		error += slope;
		if (error >= 0.5f)
		{
			minor += step;
			bool inside = step > 0 ? minor <= minorEnd : minor >= minorEnd;
			if (inside && blockedAt(major, minor))
			{
				return true;
			}
			error -= 1.0f;
		}
	}
	return false;
}

// The pixels of the line to each partner point, relative to the conductor and in the order the line visits them:
// the same for every conductor, so they are traced once. Each step along the major axis visits at most two pixels.
constexpr int PARTNER_POINTS = 9;
constexpr int MOST_PATH_PIXELS = 2 * (REACH + 1);

struct PathOffsets
{
	int count = 0;
	int dx[MOST_PATH_PIXELS];
	int dy[MOST_PATH_PIXELS];
};

const std::array<PathOffsets, PARTNER_POINTS>& PartnerPaths()
{
	static const std::array<PathOffsets, PARTNER_POINTS> paths = [] {
		std::array<PathOffsets, PARTNER_POINTS> traced{};
		int k = 0;
		for (int dx = -REACH; dx <= REACH; dx += REACH)
		{
			for (int dy = -REACH; dy <= REACH; dy += REACH)
			{
				PathOffsets& path = traced[k++];
				TracePath(0, 0, dx, dy, [&](int px, int py) {
					path.dx[path.count] = px;
					path.dy[path.count] = py;
					path.count++;
					return false;
				});
			}
		}
		return traced;
	}();
	return paths;
}

bool IsPathBlocked(const Simulation* sim, int x, int y, const PathOffsets& path)
{
	for (int k = 0; k < path.count; k++)
	{
		if (BlocksHeat(sim, x + path.dx[k], y + path.dy[k]))
		{
			return true;
		}
	}
	return false;
}

// Every pixel of the nine lines, each once, and for each line the set of its pixels as bits of that list: a
// conductor whose whole reach lies in the field tests each pixel once rather than once per line through it.
constexpr int WINDOW_PIXELS_MOST = 64;

struct PathWindow
{
	int count = 0;
	int dx[WINDOW_PIXELS_MOST];
	int dy[WINDOW_PIXELS_MOST];
	uint64_t pathPixels[PARTNER_POINTS] = {};
};

int WindowPixel(PathWindow& window, int dx, int dy)
{
	for (int k = 0; k < window.count; k++)
	{
		if (window.dx[k] == dx && window.dy[k] == dy)
		{
			return k;
		}
	}
	window.dx[window.count] = dx;
	window.dy[window.count] = dy;
	return window.count++;
}

const PathWindow& PartnerWindow()
{
	static const PathWindow window = [] {
		PathWindow built;
		const std::array<PathOffsets, PARTNER_POINTS>& paths = PartnerPaths();
		for (int point = 0; point < PARTNER_POINTS; point++)
		{
			for (int k = 0; k < paths[point].count; k++)
			{
				built.pathPixels[point] |= uint64_t(1) << WindowPixel(built, paths[point].dx[k], paths[point].dy[k]);
			}
		}
		return built;
	}();
	return window;
}

bool WindowInField(int x, int y)
{
	return Simulation::InBounds(x - REACH, y - REACH) && Simulation::InBounds(x + REACH, y + REACH);
}

uint64_t BlockedWindowPixels(const Simulation* sim, int x, int y)
{
	const PathWindow& window = PartnerWindow();
	uint64_t blocked = 0;
	for (int k = 0; k < window.count; k++)
	{
		if (BlocksHeat(sim, x + window.dx[k], y + window.dy[k]))
		{
			blocked |= uint64_t(1) << k;
		}
	}
	return blocked;
}

// The points HEAC reaches: inside the field and seen along a line of heat carriers.
bool Reaches(const Simulation* sim, int x, int y, int px, int py, const PathOffsets& path)
{
	return Simulation::InBounds(px, py) && !IsPathBlocked(sim, x, y, path);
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
	const std::array<PathOffsets, PARTNER_POINTS>& paths = PartnerPaths();
	bool inField = WindowInField(x, y);
	uint64_t blocked = inField ? BlockedWindowPixels(sim, x, y) : 0;
	const PathWindow& window = PartnerWindow();
	int point = 0;
	for (int dx = -REACH; dx <= REACH; dx += REACH)
	{
		for (int dy = -REACH; dy <= REACH; dy += REACH)
		{
			int px = x + dx;
			int py = y + dy;
			bool reaches = inField ? !(blocked & window.pathPixels[point]) : Reaches(sim, x, y, px, py, paths[point]);
			point++;
			if (!reaches)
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
	return TracePath(x1, y1, x2, y2, [&](int x, int y) { return BlocksHeat(sim, x, y); });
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
