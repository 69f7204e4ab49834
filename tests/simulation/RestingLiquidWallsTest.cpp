// Liquids at rest beside single wall cells end in the particles recorded before the short spread of a resting
// liquid read its side's walls from one record: wall cells of kinds a liquid stays in, scattered through blocks that
// reach the field's sides, so that a cell stands at every distance and place in its cell from the particles on
// either side, under walled, open and looping edges.
#include <cstdint>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"
#include "simulation/WallType.h"

namespace
{
constexpr int32_t SCENE_SEED = 2468;
constexpr int FRAMES = 8;
constexpr int TOP = 330;
constexpr int WALL_CHANCE = 25;
constexpr int HOLE_CHANCE = 70;
// Walls a liquid stays in, whose cells the short spread must still find, and the plain wall, which it never enters.
constexpr int SCATTERED_WALLS[] = {WL_STRM, WL_FAN, WL_LIQD, WL_DTECT, WL_GRVTY, WL_WALL};

void BuildScatteredWalls(Simulation& sim, int t, int edgeMode)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator layout(SCENE_SEED, 3);
	sim.SetEdgeMode(edgeMode);
	for (int cy = TOP / CELL; cy < YCELLS - 1; cy++)
	{
		for (int cx = 1; cx < XCELLS - 1; cx++)
		{
			if (layout.Chance(1, WALL_CHANCE))
			{
				sim.wallMap[cy][cx] = uint8_t(SCATTERED_WALLS[layout.Between(0, int(std::size(SCATTERED_WALLS)) - 1)]);
			}
		}
	}
	scene::FillRect(sim, t, scene::FIELD_FIRST, TOP, scene::FIELD_LAST_X, scene::FIELD_LAST_Y);
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		if (sim.parts[i].type == t && layout.Chance(1, HOLE_CHANCE))
		{
			sim.KillPart(i);
		}
	}
}

TEST(RestingLiquidWalls, EndInTheRecordedParticles)
{
	struct Case
	{
		int t;
		int edgeMode;
		uint64_t hash;
	};
	const Case cases[] = {
		{PT_WATR, 0, 0x0b64ae4ce1f86de1ull},
		{PT_WATR, 1, 0xb04c0b84a46159a7ull},
		{PT_WATR, 2, 0x7c381f237bfe40aaull},
		{PT_OIL, 1, 0x584704355128a0d5ull},
	};
	for (const Case& run : cases)
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildScatteredWalls(*sim, run.t, run.edgeMode);
		scene::StepFrames(*sim, FRAMES);
		EXPECT_GT(sim->elementCount[run.t], 15000) << "element " << run.t;
		EXPECT_EQ(scene::HashParticles(*sim), run.hash) << "element " << run.t << ", edge mode " << run.edgeMode
			<< std::hex << " got 0x" << scene::HashParticles(*sim);
	}
}
}
