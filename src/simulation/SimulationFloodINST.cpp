// The instant-conductor fill: sparks a connected body of unsparked INST at once.
#include <iostream>

#include "simulation/CoordStack.h"
#include "simulation/Simulation.h"

namespace
{
bool IsUnsparkedInst(const Simulation& sim, int x, int y)
{
	if (!Simulation::InBounds(x, y))
	{
		return false;
	}
	uint32_t entry = sim.pmap[y][x];
	return PmapType(entry) == PT_INST && sim.parts[PmapIndex(entry)].life == 0;
}

bool IsInstLike(const Simulation& sim, int x, int y)
{
	if (!Simulation::InBounds(x, y))
	{
		return false;
	}
	uint32_t entry = sim.pmap[y][x];
	int type = PmapType(entry);
	return type == PT_INST || (type == PT_SPRK && sim.parts[PmapIndex(entry)].ctype == PT_INST);
}

// A single-pixel run that meets a crossing line in the next row jumps over the crossing pixel, so that two
// one-pixel lines crossing in a plus shape stay apart. direction is -1 upwards, +1 downwards.
bool JumpsOverCrossing(const Simulation& sim, int x1, int x2, int y, int direction)
{
	if (x1 != x2)
	{
		return false;
	}
	int p = x1;
	int next = y + direction;
	int beyond = y + 2 * direction;
	return IsInstLike(sim, p - 1, next) && IsInstLike(sim, p, next) && IsInstLike(sim, p + 1, next) &&
		IsInstLike(sim, p, beyond) && !IsInstLike(sim, p - 1, beyond) && !IsInstLike(sim, p + 1, beyond);
}

// Inside a run, a column whose pixel on the other side continues a one-pixel line leaves this side alone.
bool ContinuesLineOnOtherSide(const Simulation& sim, int q, int otherY)
{
	return IsInstLike(sim, q, otherY) && !IsInstLike(sim, q - 1, otherY) && !IsInstLike(sim, q + 1, otherY);
}

void PushUnsparked(const Simulation& sim, CoordStack& stack, int x, int y)
{
	if (IsUnsparkedInst(sim, x, y))
	{
		stack.push(x, y);
	}
}

void PushNeighbourRow(const Simulation& sim, CoordStack& stack, int x1, int x2, int y, int direction,
	bool otherSideReadable)
{
	if (JumpsOverCrossing(sim, x1, x2, y, direction))
	{
		PushUnsparked(sim, stack, x1, y + 2 * direction);
		return;
	}
	for (int q = x1; q <= x2; q++)
	{
		bool inside = x1 < q && q < x2;
		if (inside && otherSideReadable && ContinuesLineOnOtherSide(sim, q, y - direction))
		{
			continue;
		}
		PushUnsparked(sim, stack, q, y + direction);
	}
}

constexpr int LEFTMOST_RUN_EXTENSION = CELL;
constexpr int RIGHTMOST_RUN_EXTENSION = XRES - CELL;
constexpr int TOPMOST_PARENT_ROW = CELL + 1;
constexpr int BOTTOMMOST_PARENT_ROW = YRES - CELL - 2;
}

int Simulation::FloodINST(int x, int y)
{
	if (!IsUnsparkedInst(*this, x, y))
	{
		return 1;
	}
	// Without SPRK nothing can be sparked, so the fill would take the same pixels again and again.
	if (!elements[PT_SPRK].Enabled)
	{
		particlesChanged = 1;
		return -1;
	}
	CoordStack& stack = CoordStack::Instance();
	stack.clear();
	int result = 0;
	try
	{
		stack.push(x, y);
		while (stack.getSize() > 0)
		{
			CoordStack::Coord start = stack.pop();
			int py = start.y;
			int x1 = start.x;
			int x2 = start.x;
			while (x1 >= LEFTMOST_RUN_EXTENSION && IsUnsparkedInst(*this, x1 - 1, py))
			{
				x1--;
			}
			while (x2 < RIGHTMOST_RUN_EXTENSION && IsUnsparkedInst(*this, x2 + 1, py))
			{
				x2++;
			}
			for (int px = x1; px <= x2; px++)
			{
				particlesChanged = 1;
				if (InBounds(px, py) && SparkAt(-1, px, py, -1) >= 0)
				{
					result = 1;
				}
			}
			if (py >= TOPMOST_PARENT_ROW)
			{
				PushNeighbourRow(*this, stack, x1, x2, py, -1, py <= BOTTOMMOST_PARENT_ROW);
			}
			if (py <= BOTTOMMOST_PARENT_ROW)
			{
				PushNeighbourRow(*this, stack, x1, x2, py, 1, true);
			}
		}
	}
	catch (const CoordStackOverflowException& overflow)
	{
		std::cerr << overflow.what() << std::endl;
		return -1;
	}
	return result;
}
