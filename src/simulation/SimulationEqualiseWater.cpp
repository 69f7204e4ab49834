// Liquid levelling: a particle of a connected body of liquid jumps to a free pixel on top of a lower part
// of the same body.
#include <algorithm>
#include <cstdio>

#include "common/RandomGenerator.h"
#include "simulation/CoordStack.h"
#include "simulation/Simulation.h"

namespace
{
constexpr int LIQUID_FALLDOWN = 2;
// Runs stay within columns 3..608 and the walk within rows 4..379, where particles live.
constexpr int FIRST_RUN_X = 3;
constexpr int LAST_RUN_X = XRES - 4;
constexpr int FIRST_ROW_PUSHING_UP = 5;
constexpr int LAST_ROW_PUSHING_DOWN = YRES - 6;

// One levelling attempt for particle i of element t, which sits in row y.
class Equaliser
{
public:
	Equaliser(Simulation& sim, uint8_t (*visited)[XRES], int i, int y) :
		sim(sim), visited(visited), i(i), t(sim.parts[i].type), y(y)
	{
	}

	// Scan-line walk over the connected liquid from (x, y); the first run found below the particle's row
	// with a pixel above it that the particle may enter receives the particle.
	bool Run(int x)
	{
		CoordStack& stack = CoordStack::Instance();
		stack.clear();
		stack.push(x, y);
		while (stack.getSize() > 0)
		{
			CoordStack::Coord start = stack.pop();
			int cy = start.y;
			int left = start.x;
			int right = start.x;
			while (left - 1 >= FIRST_RUN_X && IsUnvisitedLiquid(left - 1, cy))
			{
				left--;
			}
			while (right + 1 <= LAST_RUN_X && IsUnvisitedLiquid(right + 1, cy))
			{
				right++;
			}

			if (cy - 1 > y)
			{
				if (DropOnRun(left, right, cy))
				{
					return true;
				}
			}
			else
			{
				std::fill(&visited[cy][left], &visited[cy][right] + 1, uint8_t(1));
			}

			if (cy >= FIRST_ROW_PUSHING_UP)
			{
				PushRow(stack, left, right, cy - 1);
			}
			if (cy <= LAST_ROW_PUSHING_DOWN)
			{
				PushRow(stack, left, right, cy + 1);
			}
		}
		return false;
	}

private:
	bool IsUnvisitedLiquid(int px, int py) const
	{
		uint32_t entry = sim.pmap[py][px];
		return entry && sim.elements[PmapType(entry)].Falldown == LIQUID_FALLDOWN && !visited[py][px];
	}

	void PushRow(CoordStack& stack, int left, int right, int row)
	{
		for (int px = left; px <= right; px++)
		{
			if (IsUnvisitedLiquid(px, row))
			{
				stack.push(px, row);
			}
		}
	}

	// Covered pixels of the run are marked; over a free one the particle goes to a random free pixel
	// further along the run, or to the free pixel itself.
	bool DropOnRun(int left, int right, int cy)
	{
		RandomGenerator& random = RandomGenerator::Instance();
		int above = cy - 1;
		for (int px = left; px <= right; px++)
		{
			if (sim.pmap[above][px])
			{
				visited[cy][px] = 1;
				continue;
			}
			int q = random.Between(px, right);
			if (!sim.pmap[above][q] && sim.EvalMove(t, q, above))
			{
				MoveTo(q, above);
				return true;
			}
			if (sim.EvalMove(t, px, above))
			{
				MoveTo(px, above);
				return true;
			}
		}
		return false;
	}

	void MoveTo(int px, int py)
	{
		Particle& particle = sim.parts[i];
		uint32_t& origin = sim.pmap[PixelOf(particle.y)][PixelOf(particle.x)];
		sim.pmap[py][px] = origin;
		origin = 0;
		particle.x = float(px);
		particle.y = float(py);
	}

	Simulation& sim;
	uint8_t (*visited)[XRES];
	int i;
	int t;
	int y;
};
}

bool Simulation::EqualiseWater(int x, int y, int i)
{
	if (!pmap[y][x])
	{
		return false;
	}
	if (!equalisationVisited)
	{
		equalisationVisited = std::make_unique<uint8_t[][XRES]>(YRES);
	}
	std::fill(&equalisationVisited[0][0], &equalisationVisited[0][0] + XRES * YRES, uint8_t(0));
	try
	{
		return Equaliser(*this, equalisationVisited.get(), i, y).Run(x);
	}
	catch (const CoordStackOverflowException& exception)
	{
		std::fprintf(stderr, "%s\n", exception.what());
		return false;
	}
}
