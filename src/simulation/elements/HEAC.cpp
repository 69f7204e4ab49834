// HEAC: the rapid heat conductor, averaging the temperature of the heat partners it sees four pixels around.
#include "simulation/elements/HEAC.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <emmintrin.h>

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

// The square of reach around a conductor, a bit per pixel, row by row from the top and each from the left: set
// where the pixel is neither empty nor a conductor that carries heat, for only such a pixel can block.
constexpr int SQUARE_SIDE = 2 * REACH + 1;

struct DoubtfulPixels
{
	uint32_t rows[SQUARE_SIDE];
};

// A quiet pixel is empty or holds a conductor that carries heat. Each row of the square is read four entries at a
// time: the four left of the conductor's column, the four from it, and the four from the next, of which only the last
// lies on the square's right edge.
struct SquareRows
{
	__m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i conductor;
	__m128i empty = _mm_setzero_si128();

	explicit SquareRows(const Simulation* sim) :
		conductor(_mm_set1_epi32(sim->elements[PT_HEAC].HeatConduct ? PT_HEAC : -1))
	{
	}

	__m128i Quiet(const uint32_t* entries) const
	{
		__m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries));
		return _mm_or_si128(_mm_cmpeq_epi32(loaded, empty), _mm_cmpeq_epi32(_mm_and_si128(loaded, typeMask), conductor));
	}

	uint32_t Doubtful(const uint32_t* entries) const
	{
		return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(Quiet(entries)))) ^ 0xFu;
	}
};

// Whether every pixel of the square is quiet: one pass of vector ands, for the common case of a conductor among
// conductors and empty pixels.
bool QuietSquare(const Simulation* sim, const SquareRows& square, int x, int y)
{
	const __m128i outsideTheSquare = _mm_set_epi32(0, -1, -1, -1);
	__m128i quiet = _mm_set1_epi32(-1);
	for (int row = 0; row < SQUARE_SIDE; row++)
	{
		const uint32_t* entries = sim->pmap[y - REACH + row] + x - REACH;
		quiet = _mm_and_si128(quiet, _mm_and_si128(square.Quiet(entries), square.Quiet(entries + REACH)));
		quiet = _mm_and_si128(quiet, _mm_or_si128(square.Quiet(entries + REACH + 1), outsideTheSquare));
	}
	return _mm_movemask_epi8(quiet) == 0xFFFF;
}

DoubtfulPixels FindDoubtfulPixels(const Simulation* sim, const SquareRows& square, int x, int y)
{
	DoubtfulPixels found{};
	for (int row = 0; row < SQUARE_SIDE; row++)
	{
		const uint32_t* entries = sim->pmap[y - REACH + row] + x - REACH;
		found.rows[row] = square.Doubtful(entries) | square.Doubtful(entries + REACH) << REACH |
			(square.Doubtful(entries + REACH + 1) & 0x8u) << (REACH + 1);
	}
	return found;
}

uint64_t BlockedWindowPixels(const Simulation* sim, int x, int y, const DoubtfulPixels& doubtful)
{
	const PathWindow& window = PartnerWindow();
	uint64_t blocked = 0;
	for (int k = 0; k < window.count; k++)
	{
		bool mayBlock = (doubtful.rows[window.dy[k] + REACH] >> (window.dx[k] + REACH)) & 1u;
		if (mayBlock && BlocksHeat(sim, x + window.dx[k], y + window.dy[k]))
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

	void Add(Simulation* sim, uint32_t entry)
	{
		particles[count++] = &sim->parts[PmapIndex(entry)];
	}
};

// The particle and the photon at a point the conductor reaches, each where it carries heat.
void AddPartnersAt(Simulation* sim, Partners& partners, int px, int py)
{
	for (uint32_t entry : {sim->pmap[py][px], sim->photons[py][px]})
	{
		if (entry && CarriesHeat(sim, entry))
		{
			partners.Add(sim, entry);
		}
	}
}

// Calls visit(point, px, py) for the nine points in their order: column by column from the left, each from the top.
template<typename Visit>
void ForEachPoint(int x, int y, Visit visit)
{
	int point = 0;
#pragma GCC unroll 3
	for (int dx = -REACH; dx <= REACH; dx += REACH)
	{
#pragma GCC unroll 3
		for (int dy = -REACH; dy <= REACH; dy += REACH)
		{
			visit(point++, x + dx, y + dy);
		}
	}
}

Partners FindPartners(Simulation* sim, int x, int y)
{
	Partners partners;
	if (!WindowInField(x, y))
	{
		const std::array<PathOffsets, PARTNER_POINTS>& paths = PartnerPaths();
		ForEachPoint(x, y, [&](int point, int px, int py) {
			if (Reaches(sim, x, y, px, py, paths[point]))
			{
				AddPartnersAt(sim, partners, px, py);
			}
		});
		return partners;
	}
	SquareRows square(sim);
	if (QuietSquare(sim, square, x, y))
	{
		// Every point is reached, and a particle on one is a conductor that carries heat.
		ForEachPoint(x, y, [&](int, int px, int py) {
			if (uint32_t entry = sim->pmap[py][px])
			{
				partners.Add(sim, entry);
			}
			uint32_t photon = sim->photons[py][px];
			if (photon && CarriesHeat(sim, photon))
			{
				partners.Add(sim, photon);
			}
		});
		return partners;
	}
	uint64_t blocked = BlockedWindowPixels(sim, x, y, FindDoubtfulPixels(sim, square, x, y));
	const PathWindow& window = PartnerWindow();
	ForEachPoint(x, y, [&](int point, int px, int py) {
		if (!(blocked & window.pathPixels[point]))
		{
			AddPartnersAt(sim, partners, px, py);
		}
	});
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
