// The MIX tool: now and then swaps the particle under the brush with a nearby one of the same state.
#include "common/GlobalRandom.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationTool.h"

#include <cmath>
#include <cstdint>

namespace Tool_MIX
{
// The tool acts in one call out of this many.
constexpr uint32_t ACTING_ONE_IN = 100;
// The swap partner lies within a square of side sqrt(strength) times this.
constexpr float SPREAD_PER_ROOT_STRENGTH = 10.0f;
// The largest spread an int holds; anything beyond, or a NaN from a negative strength, gives no spread.
constexpr float SPREAD_LIMIT = 2147483648.0f;
constexpr int MOVABLE_STATES = TYPE_PART | TYPE_LIQUID | TYPE_GAS;
constexpr int STATES = TYPE_PART | TYPE_LIQUID | TYPE_SOLID | TYPE_GAS | TYPE_ENERGY;

// Zero when the strength gives no spread, for which no partner can be drawn.
static int Spread(float strength)
{
	float spread = std::sqrt(strength) * SPREAD_PER_ROOT_STRENGTH;
	if (!(spread >= 1.0f && spread < SPREAD_LIMIT))
	{
		return 0;
	}
	return int(spread);
}

// Works on the position map only, so energy particles are never mixed.
static int perform(Simulation* sim, Particle*, int x, int y, int, int, float strength)
{
	uint32_t entry = sim->pmap[y][x];
	if (!entry)
	{
		return 0;
	}
	if (GlobalRandom.Next32() % ACTING_ONE_IN)
	{
		return 0;
	}
	int properties = sim->elements[PmapType(entry)].Properties;
	if (!(properties & MOVABLE_STATES))
	{
		return 0;
	}
	int spread = Spread(strength);
	if (!spread)
	{
		return 0;
	}
	uint32_t drawX = GlobalRandom.Next32();
	uint32_t drawY = GlobalRandom.Next32();
	int64_t otherX = int64_t(x) + int64_t(drawX % uint32_t(spread)) - (spread >> 1);
	int64_t otherY = int64_t(y) + int64_t(drawY % uint32_t(spread)) - (spread >> 1);
	if (otherX < 0 || otherX >= XRES || otherY < 0 || otherY >= YRES)
	{
		return 0;
	}
	uint32_t otherEntry = sim->pmap[otherY][otherX];
	if (!otherEntry)
	{
		return 0;
	}
	if ((properties ^ sim->elements[PmapType(otherEntry)].Properties) & STATES)
	{
		return 0;
	}
	sim->pmap[y][x] = otherEntry;
	sim->parts[PmapIndex(otherEntry)].x = float(x);
	sim->parts[PmapIndex(otherEntry)].y = float(y);
	sim->pmap[otherY][otherX] = entry;
	sim->parts[PmapIndex(entry)].x = float(otherX);
	sim->parts[PmapIndex(entry)].y = float(otherY);
	return 1;
}
}

void SimulationTool::Tool_MIX()
{
	Identifier = "DEFAULT_TOOL_MIX";
	Name = "MIX";
	Colour = 0xFFD090;
	Description = "Mixes particles.";
	Perform = &::Tool_MIX::perform;
}
