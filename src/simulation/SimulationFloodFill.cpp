// The particle flood fills: filling or erasing a connected area, and setting a property on a connected body.
#include <cstring>
#include <memory>
#include <new>

#include "simulation/CoordStack.h"
#include "simulation/DrawingModes.h"
#include "simulation/PropertyDescriptor.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

namespace
{
// Drawing fills keep out of the field's outer 4 pixels; erasing reaches the whole field.
struct FillLimits
{
	int left;
	int right;
	int top;
	int bottom;
};
constexpr FillLimits DRAWING_LIMITS = {CELL, XRES - 1 - CELL, CELL, YRES - 1 - CELL};
constexpr FillLimits ERASING_LIMITS = {0, XRES - 1, 0, YRES - 1};

constexpr int FILL_STACK_CAPACITY = XRES * YRES;
constexpr int LIGHTNING_FILL_SIZE = 0;
constexpr int TESLA_FILL_SIZE = 7;

bool InDrawingArea(int x, int y)
{
	return x >= DRAWING_LIMITS.left && x <= DRAWING_LIMITS.right && y >= DRAWING_LIMITS.top &&
		y <= DRAWING_LIMITS.bottom;
}

// Where the start pixel leaves the fill: either it runs, replacing element cm, or it ends with result.
struct FillStart
{
	bool runs;
	int cm;
	int result;
};

FillStart Ends(int result)
{
	return FillStart{false, 0, result};
}

FillStart Runs(int cm)
{
	return FillStart{true, cm, 0};
}

FillStart StartOfPartsFill(Simulation& sim, int x, int y, int t, int cm)
{
	if (cm == -1 && t != 0)
	{
		bool refused = t == PT_SPRK || !InDrawingArea(x, y) || sim.IsWallBlocking(x, y, t) ||
			!sim.MatchesFloodElement(x, y, 0);
		return refused ? Ends(1) : Runs(0);
	}
	if (!Simulation::InBounds(x, y))
	{
		return Ends(1);
	}
	if (cm == -1)
	{
		uint32_t entry = sim.pmap[y][x] ? sim.pmap[y][x] : sim.photons[y][x];
		cm = PmapType(entry);
		if (!entry)
		{
			// Erasing empty space erases the wall area there instead.
			return sim.wallMap[y / CELL][x / CELL] != WL_ERASE ? Ends(sim.FloodWalls(x, y, WL_ERASE, -1)) : Ends(-1);
		}
	}
	else if (t != 0 && sim.IsWallBlocking(x, y, t))
	{
		return Ends(1);
	}
	return sim.MatchesFloodElement(x, y, cm) ? Runs(cm) : Ends(1);
}

// A scan-line fill without a visited map: it ends because handled pixels stop qualifying. Where a handled
// pixel keeps qualifying (nothing could be drawn or erased there), two such pixels one above the other
// would hand each other back for ever, so meeting that pair counts as the fill repeating itself.
class PartsFill
{
public:
	PartsFill(Simulation& sim, int c, int cm, int flags) :
		sim(sim),
		c(c),
		t(c & PMAPMASK),
		cm(cm),
		flags(flags),
		erasing(t == 0),
		limits(erasing ? ERASING_LIMITS : DRAWING_LIMITS)
	{
	}

	int Run(int x, int y)
	{
		stack.reset(new (std::nothrow) CoordStack::Coord[FILL_STACK_CAPACITY]);
		keptQualifying.reset(new (std::nothrow) uint8_t[YRES][XRES]());
		if (!stack || !keptQualifying)
		{
			return -1;
		}
		stack[size++] = CoordStack::Coord{uint16_t(x), uint16_t(y)};
		while (size > 0)
		{
			CoordStack::Coord entry = stack[--size];
			if (!HandleEntry(entry.x, entry.y))
			{
				return -1;
			}
		}
		return drawn ? 1 : 0;
	}

private:
	bool Qualifies(int x, int y) const
	{
		return sim.MatchesFloodElement(x, y, cm) && (erasing || !sim.IsWallBlocking(x, y, t));
	}

	// False when the fill must stop.
	bool HandleEntry(int px, int py)
	{
		int x1 = px;
		int x2 = px;
		while (x1 - 1 >= limits.left && Qualifies(x1 - 1, py))
		{
			x1--;
		}
		while (x2 + 1 <= limits.right && Qualifies(x2 + 1, py))
		{
			x2++;
		}
		for (int x = x1; x <= x2; x++)
		{
			if (erasing ? ErasePixel(x, py) : DrawPixel(x, py))
			{
				drawn = true;
			}
		}
		for (int x = x1; x <= x2; x++)
		{
			keptQualifying[py][x] = Qualifies(x, py);
		}
		bool above = py - 1 < limits.top || PushRow(x1, x2, py, py - 1);
		return above && (py + 1 > limits.bottom || PushRow(x1, x2, py, py + 1));
	}

	bool PushRow(int x1, int x2, int runY, int childY)
	{
		for (int x = x1; x <= x2; x++)
		{
			if (!Qualifies(x, childY))
			{
				continue;
			}
			if (keptQualifying[childY][x] && keptQualifying[runY][x])
			{
				return false;
			}
			stack[size++] = CoordStack::Coord{uint16_t(x), uint16_t(childY)};
			if (size == FILL_STACK_CAPACITY)
			{
				return false;
			}
		}
		return true;
	}

	bool ErasePixel(int x, int y)
	{
		bool energy = sim.elements[cm].Properties & TYPE_ENERGY;
		uint32_t entry = energy ? sim.photons[y][x] : sim.pmap[y][x];
		if (!entry)
		{
			return false;
		}
		sim.KillPart(PmapIndex(entry));
		return true;
	}

	// True when the pixel counts as drawn.
	bool DrawPixel(int x, int y)
	{
		int v = c >> PMAPBITS;
		if (c == PT_LIGH)
		{
			if (sim.frameCount < sim.nextLightningFrame)
			{
				return true;
			}
			sim.nextLightningFrame = sim.frameCount;
			v = LIGHTNING_FILL_SIZE;
		}
		else if (c == PT_TESC)
		{
			v = TESLA_FILL_SIZE;
		}
		if (t != PT_SPRK)
		{
			sim.particleOrderDirty = 1;
		}
		if (flags & REPLACE_MODE)
		{
			int target = sim.ReplaceTarget(x, y);
			if (target >= 0)
			{
				sim.CreatePart(target, x, y, t, -1);
			}
			return true;
		}
		if (flags & SPECIFIC_DELETE)
		{
			sim.particlesChanged = 1;
			int target = sim.ReplaceTarget(x, y);
			if (target >= 0)
			{
				sim.KillPart(target);
			}
			return true;
		}
		int mode = (flags & DRAW_WITHOUT_CHECKS) ? -3 : -2;
		return sim.CreatePart(mode, x, y, t, v) != -1;
	}

	Simulation& sim;
	const int c;
	const int t;
	const int cm;
	const int flags;
	const bool erasing;
	const FillLimits limits;
	std::unique_ptr<CoordStack::Coord[]> stack;
	int size = 0;
	// Set for a pixel that still qualified right after the fill last handled it.
	std::unique_ptr<uint8_t[][XRES]> keptQualifying;
	bool drawn = false;
};

// The property fill reaches one column into the border on each side.
constexpr int PROPERTY_LEFT_LIMIT = CELL - 1;
constexpr int PROPERTY_RIGHT_LIMIT = XRES - CELL;
constexpr int PROPERTY_TOP_PARENT = CELL + 1;
constexpr int PROPERTY_BOTTOM_PARENT = YRES - CELL - 2;

bool IsWordProperty(int propertyType, int offset)
{
	switch (PropertyType(propertyType))
	{
	case PropertyType::ParticleType:
	case PropertyType::Integer:
	case PropertyType::UInteger:
	case PropertyType::Float:
		return offset >= 0 && size_t(offset) + sizeof(uint32_t) <= sizeof(Particle);
	default:
		return false;
	}
}
}

bool Simulation::MatchesFloodElement(int x, int y, int element) const
{
	if (element == 0)
	{
		return !pmap[y][x] && !photons[y][x];
	}
	if (element < 0 || element >= PT_NUM)
	{
		return false;
	}
	uint32_t entry = (elements[element].Properties & TYPE_ENERGY) ? photons[y][x] : pmap[y][x];
	return PmapType(entry) == element;
}

int Simulation::FloodParts(int x, int y, int c, int cm, int flags)
{
	if (flags == -1)
	{
		flags = replaceModeFlags;
	}
	FillStart start = StartOfPartsFill(*this, x, y, c & PMAPMASK, cm);
	if (!start.runs)
	{
		return start.result;
	}
	return PartsFill(*this, c, start.cm, flags).Run(x, y);
}

int Simulation::FloodProperty(int x, int y, int offset, int value, int propertyType)
{
	uint32_t startEntry = pmap[y][x] ? pmap[y][x] : photons[y][x];
	if (!startEntry)
	{
		return 0;
	}
	int e = PmapType(startEntry);
	std::unique_ptr<uint8_t[][XRES]> visited(new (std::nothrow) uint8_t[YRES][XRES]());
	if (!visited)
	{
		return -1;
	}
	bool writable = IsWordProperty(propertyType, offset);
	auto unvisitedMatch = [&](int px, int py) { return !visited[py][px] && MatchesFloodElement(px, py, e); };
	bool completed = RunStackFill(x, y, [&](CoordStack& stack, CoordStack::Coord entry) {
		int py = entry.y;
		int x1 = entry.x;
		int x2 = entry.x;
		while (x1 > PROPERTY_LEFT_LIMIT && unvisitedMatch(x1 - 1, py))
		{
			x1--;
		}
		while (x2 < PROPERTY_RIGHT_LIMIT && unvisitedMatch(x2 + 1, py))
		{
			x2++;
		}
		for (int px = x1; px <= x2; px++)
		{
			// The particle of pmap takes the value even where the matched photon lies over it.
			uint32_t occupant = pmap[py][px] ? pmap[py][px] : photons[py][px];
			if (occupant && writable)
			{
				std::memcpy(reinterpret_cast<char*>(&parts[PmapIndex(occupant)]) + offset, &value, sizeof(value));
			}
			visited[py][px] = 1;
		}
		for (int childY : {py - 1, py + 1})
		{
			bool allowed = childY < py ? py >= PROPERTY_TOP_PARENT : py <= PROPERTY_BOTTOM_PARENT;
			for (int px = x1; allowed && px <= x2; px++)
			{
				if (unvisitedMatch(px, childY))
				{
					stack.push(px, childY);
				}
			}
		}
	});
	return completed ? 1 : -1;
}
