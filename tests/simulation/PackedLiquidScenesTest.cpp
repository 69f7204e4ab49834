// Packed liquids at rest end in the particles recorded before their movement and heat steps were tuned: blocks
// lying on the floor beside a wall, holed here and there and dotted with diamond they cannot displace, of random
// temperatures; gel of every reach of its spread, from dry to full and out of range.
#include <cstdint>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"
#include "simulation/WallType.h"

namespace
{
constexpr int32_t SCENE_SEED = 4321;
constexpr int FRAMES = 15;
constexpr int LEFT = 100;
constexpr int RIGHT = 300;
constexpr int TOP = 320;
constexpr int BOTTOM = scene::FIELD_LAST_Y;
// Columns of gel share one water content, so that each reach of the spread meets holes at every distance.
constexpr int WATER_BAND = 12;
// Dry (reach 5), the edges of the reaches the short row test takes (4 to 12 pixels a side), wetter, full, and
// values out of range that the update clamps only after the movement has used them.
constexpr int GEL_WATER[] = {0, 1, 4, 5, 9, 10, 11, 34, 35, 36, 60, 100, -20, 250, -3};

void BuildPackedLiquid(Simulation& sim, int t, bool ambientHeat)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator layout(SCENE_SEED, 11);
	sim.SetEdgeMode(1);
	sim.aheatEnable = ambientHeat;
	// A wall standing in the block, whose walled edges the spread walks along.
	scene::WallRect(sim, WL_WALL, 50, 70, 51, YCELLS - 2);
	scene::FillRect(sim, t, LEFT, TOP, RIGHT, BOTTOM);
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		Particle& part = sim.parts[i];
		if (part.type != t)
		{
			continue;
		}
		int x = int(part.x + 0.5f);
		int y = int(part.y + 0.5f);
		part.temp = float(layout.Between(250, 450));
		if (t == PT_GEL)
		{
			part.tmp = GEL_WATER[(x / WATER_BAND) % std::size(GEL_WATER)];
		}
		if (layout.Chance(1, 90))
		{
			sim.KillPart(i);
		}
		else if (layout.Chance(1, 150))
		{
			sim.KillPart(i);
			sim.CreatePartSimple(x, y, PT_DMND);
		}
	}
}

TEST(PackedLiquidScenes, EndInTheRecordedParticles)
{
	struct Case
	{
		int t;
		bool ambientHeat;
		uint64_t hash;
	};
	const Case cases[] = {
		{PT_GEL, false, 0x70ad970a5db00752ull},
		{PT_GEL, true, 0x2811ac6d0ccc73f4ull},
		{PT_WATR, false, 0xf28fc07e59a55ac0ull},
		{PT_DSTW, true, 0xaedc0fd2c6e68a96ull},
		{PT_DEUT, false, 0xb8f468afb26960cbull},
		{PT_FRZW, false, 0xf21e23f4262bacb8ull},
		{PT_MERC, false, 0xf30bfc1fdebf5691ull},
		{PT_ACID, false, 0x0e5577db9c433119ull},
	};
	for (const Case& run : cases)
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildPackedLiquid(*sim, run.t, run.ambientHeat);
		scene::StepFrames(*sim, FRAMES);
		EXPECT_GT(sim->elementCount[run.t], 5000) << "element " << run.t;
		EXPECT_EQ(scene::HashParticles(*sim), run.hash) << "element " << run.t << ", ambient heat "
			<< run.ambientHeat << std::hex << " got 0x" << scene::HashParticles(*sim);
	}
}
}
