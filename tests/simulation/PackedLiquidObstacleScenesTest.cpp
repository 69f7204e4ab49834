// Packed liquids that meet other things in the rows they spread along end in the particles recorded before the
// spread learnt to tell, on its own, a walk that ends at something refusing it: blocks dotted with solids they
// cannot displace, with wood, with lighter liquids and powders they sink through and with holes; wall cells of
// several kinds standing in them; some particles thrown sideways or up, so that walks of every reach start next to
// other elements; walled and looping field edges.
#include <cstdint>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"
#include "simulation/WallType.h"

namespace
{
constexpr int32_t SCENE_SEED = 8642;
constexpr int FRAMES = 12;
constexpr int LEFT = 60;
constexpr int RIGHT = 250;
constexpr int TOP = 300;
constexpr int EDGE_WALLED = 1;
constexpr int EDGE_LOOP = 2;
// What a pixel of the block may hold instead of the liquid, drawn at random: refusing solids, wood, which the move
// matrix leaves to its own rule, a powder and liquids of other weights, and nothing.
constexpr int OBSTACLES[] = {PT_DMND, PT_GLAS, PT_WOOD, PT_STNE, PT_OIL, PT_MERC, PT_WATR, PT_GOLD, PT_NONE};
constexpr int OBSTACLE_CHANCE = 12;
constexpr int THROWN_CHANCE = 20;
// Walls standing in the block: plain wall, a stream, the liquid-only wall, a powder wall and a fan.
constexpr int BLOCK_WALLS[] = {WL_WALL, WL_STRM, WL_LIQD, WL_POWDR, WL_FAN};

void BuildBlock(Simulation& sim, int t, int edgeMode)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator layout(SCENE_SEED, 5);
	sim.SetEdgeMode(edgeMode);
	for (int k = 0; k < int(std::size(BLOCK_WALLS)); k++)
	{
		int cx = (LEFT + 20) / CELL + 9 * k;
		scene::WallRect(sim, BLOCK_WALLS[k], cx, TOP / CELL + 3 + 2 * k, cx + k % 2, TOP / CELL + 4 + 2 * k);
	}
	// Down to the bottom row of the field, where a looping edge wraps the rows the spread tries.
	int bottom = edgeMode == EDGE_LOOP ? YRES - CELL - 1 : scene::FIELD_LAST_Y;
	for (int y = TOP; y <= bottom; y++)
	{
		for (int x = LEFT; x <= RIGHT; x++)
		{
			int what = t;
			if (layout.Chance(1, OBSTACLE_CHANCE))
			{
				what = OBSTACLES[layout.Between(0, int(std::size(OBSTACLES)) - 1)];
			}
			if (what == PT_NONE)
			{
				continue;
			}
			int i = sim.CreatePartSimple(x, y, what);
			if (i < 0 || what != t)
			{
				continue;
			}
			sim.parts[i].temp = sim.elements[t].DefaultProperties.temp + float(layout.Between(-15, 15));
			if (layout.Chance(1, THROWN_CHANCE))
			{
				sim.parts[i].vx = float(layout.Between(-30, 30)) * 0.1f;
				sim.parts[i].vy = float(layout.Between(-20, 5)) * 0.1f;
			}
		}
	}
}

TEST(PackedLiquidObstacleScenes, EndInTheRecordedParticles)
{
	struct Case
	{
		int t;
		int edgeMode;
		uint64_t hash;
	};
	const Case cases[] = {
		{PT_WATR, EDGE_WALLED, 0xd7f16cf80010d144ull},
		{PT_WATR, EDGE_LOOP, 0x82b19d2b26821160ull},
		{PT_FRZW, EDGE_WALLED, 0xc3231db7b017b4a4ull},
		{PT_DEUT, EDGE_WALLED, 0xaa5eb8b3f8032f79ull},
		{PT_CBNW, EDGE_WALLED, 0x98fb68d42cd63adfull},
		{PT_MERC, EDGE_LOOP, 0xdcb054f6f1d4710bull},
		{PT_DSTW, EDGE_WALLED, 0x93f5dbee666caba3ull},
		{PT_ACID, EDGE_LOOP, 0x06746c2a816eaa56ull},
		{PT_LAVA, EDGE_WALLED, 0x7d5870bcdfcb559cull},
		{PT_GEL, EDGE_WALLED, 0x7de2ff6644911483ull},
	};
	for (const Case& run : cases)
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildBlock(*sim, run.t, run.edgeMode);
		scene::StepFrames(*sim, FRAMES);
		EXPECT_GT(sim->elementCount[run.t], 3000) << "element " << run.t;
		EXPECT_EQ(scene::HashParticles(*sim), run.hash) << "element " << run.t << ", edge mode " << run.edgeMode
			<< std::hex << " got 0x" << scene::HashParticles(*sim);
	}
}
}
