// Surface normals for energy particles: walks along the surface pixels on both sides of the hit point.
#include <cmath>

#include "simulation/Simulation.h"
#include "simulation/SurfaceDirections.h"

namespace
{
// Finds the surface normal where an energy particle meets matter. The path search advances from a
// position to the first surface pixel and hands it to the normal calculation, which sends two
// walkers along the surface, one to each side of the ray, and turns the line between their ends by
// a right angle. Both walkers use the same stepping routine, which carries position and last
// direction from call to call. The path search can also spark a particle, so it alone is not
// const.
constexpr int DIRECTIONS = 8;
constexpr int STEP_X[DIRECTIONS] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int STEP_Y[DIRECTIONS] = {0, 1, 1, 1, 0, -1, -1, -1};
// Directions d - 1, d and d + 1 (modulo 8) for each d.
constexpr uint8_t NEIGHBOURHOOD[DIRECTIONS] = {131, 7, 14, 28, 56, 112, 224, 193};

constexpr int WALK_STEPS = 10;
constexpr int MINIMUM_WALK = 2;
constexpr int PATH_SEARCH_STEPS = 20;
constexpr float PATH_SEARCH_STEP = 0.0625f;
constexpr int SPARK_LIFE = 4;

struct SurfaceWalker
{
	int x;
	int y;
	uint8_t directions;
	int lastDirection = -1;
	bool active = true;
};

bool Holds(const Simulation& sim, int x, int y, int t)
{
	return Simulation::InBounds(x, y) && PmapType(sim.pmap[y][x]) == t;
}
}

// Bit d is set when step d makes no obtuse angle with (a, b), so steps perpendicular to it are
// allowed too. For (1, 0) bits 0, 1, 2, 6 and 7 are set, giving 199.
uint8_t DirectionMask(float a, float b)
{
	uint8_t mask = 0;
	mask |= (a >= 0) << 0;
	mask |= (a + b >= 0) << 1;
	mask |= (b >= 0) << 2;
	mask |= (b - a >= 0) << 3;
	mask |= (a <= 0) << 4;
	mask |= (a + b <= 0) << 5;
	mask |= (b <= 0) << 6;
	mask |= (b - a <= 0) << 7;
	return mask;
}

bool Simulation::IsSurfaceAt(int t, int x, int y) const
{
	if (!IsBlockingAt(t, x, y))
	{
		return false;
	}
	// A gap that touches the pixel just diagonally does not make it surface.
	return !IsBlockingAt(t, x, y - 1) || !IsBlockingAt(t, x, y + 1) || !IsBlockingAt(t, x - 1, y) ||
		!IsBlockingAt(t, x + 1, y);
}

bool Simulation::StepAlongSurface(int t, int* x, int* y, unsigned char directions, int* lastDirection) const
{
	// Keeps the next pixel inside the field: from x = 1 a step left lands on 0.
	if (*x < 1 || *x > XRES - 2 || *y < 1 || *y > YRES - 2)
	{
		return false;
	}
	int start = 0;
	unsigned candidates = directions;
	if (*lastDirection != -1)
	{
		// The last direction is tried first, and a step may turn by one eighth at most, so a walk
		// cannot reverse on the spot. After direction 2 the order is 2, 3, 1.
		start = *lastDirection;
		candidates &= NEIGHBOURHOOD[start];
	}
	for (int offset = 0; offset < DIRECTIONS; offset++)
	{
		int d = (start + offset) % DIRECTIONS;
		if (!(candidates & (1u << d)))
		{
			continue;
		}
		int nextX = *x + STEP_X[d];
		int nextY = *y + STEP_Y[d];
		if (IsSurfaceAt(t, nextX, nextY))
		{
			*x = nextX;
			*y = nextY;
			*lastDirection = d;
			return true;
		}
	}
	return false;
}

// The normal is perpendicular to the chord between the ends of two walks that leave the hit pixel on
// either side of the ray; it points back toward where the ray came from.
bool Simulation::SurfaceNormal(int t, int x, int y, float dx, float dy, float* nx, float* ny) const
{
	if ((dx == 0 && dy == 0) || !IsSurfaceAt(t, x, y))
	{
		return false;
	}
	SurfaceWalker walkers[2] = {{x, y, DirectionMask(-dy, dx)}, {x, y, DirectionMask(dy, -dx)}};
	int steps = 0;
	for (int round = 0; round < WALK_STEPS && (walkers[0].active || walkers[1].active); round++)
	{
		for (SurfaceWalker& walker : walkers)
		{
			if (!walker.active)
			{
				continue;
			}
			if (StepAlongSurface(t, &walker.x, &walker.y, walker.directions, &walker.lastDirection))
			{
				steps++;
			}
			else
			{
				walker.active = false;
			}
		}
	}
	const SurfaceWalker& a = walkers[0];
	const SurfaceWalker& b = walkers[1];
	// The walks need three steps between them, and ends that coincide would make the division
	// below one by zero.
	if (steps <= MINIMUM_WALK || (a.x == b.x && a.y == b.y))
	{
		return false;
	}
	// A ray straight down, (0, 1), sends a left and b right; a chord of (20, 0) then gives the
	// normal (0, -1).
	float ex = float(b.x - a.x);
	float ey = float(b.y - a.y);
	float scale = float(1.0 / std::hypot(double(ex), double(ey)));
	*nx = ey * scale;
	*ny = -ex * scale;
	return true;
}

bool Simulation::SurfaceNormalAlongPath(int t, float x, float y, float dx, float dy, float* nx, float* ny)
{
	float stepX = dx * PATH_SEARCH_STEP;
	float stepY = dy * PATH_SEARCH_STEP;
	int px = 0;
	int py = 0;
	bool found = false;
	// The start point is tested first; 20 tests reach 19/16 of (dx, dy).
	for (int step = 0; step < PATH_SEARCH_STEPS; step++)
	{
		px = PixelOf(x);
		py = PixelOf(y);
		if (IsSurfaceAt(t, px, py))
		{
			found = true;
			break;
		}
		x += stepX;
		y += stepY;
	}
	if (!found)
	{
		return false;
	}
	// Light on a PSCN pixel beside NSCN sparks it: the photoelectric effect of the semiconductors.
	if (t == PT_PHOT && Holds(*this, px, py, PT_PSCN) &&
		(Holds(*this, px - 1, py, PT_NSCN) || Holds(*this, px + 1, py, PT_NSCN) || Holds(*this, px, py - 1, PT_NSCN) ||
			Holds(*this, px, py + 1, PT_NSCN)))
	{
		int semiconductor = PmapIndex(pmap[py][px]);
		parts[semiconductor].ctype = PT_PSCN;
		ChangePartType(semiconductor, px, py, PT_SPRK);
		parts[semiconductor].life = SPARK_LIFE;
	}
	return SurfaceNormal(t, px, py, stepX, stepY, nx, ny);
}
