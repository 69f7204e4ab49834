// The matter elements acting on one another through the frame step: hydrogen and oxygen feeding one flame, freeze
// vuzido spreading through water, ice melting with salt, gel soaking up a pool of water, and gel and sponge sharing
// their water.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "../simulation/SimulationScenes.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

TEST(MatterReactions, HydrogenAndOxygenBothFeedingAFlameBurnItToDistilledWater)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int flame = support::Place(*sim, PT_FIRE, X, Y);
	int hydrogen = support::Place(*sim, PT_H2, X - 2, Y);
	int oxygen = support::Place(*sim, PT_O2, X + 2, Y);
	support::SeedInstance(41);
	support::RunUpdate(*sim, hydrogen);
	EXPECT_EQ(sim->parts[flame].temp, 2473.15f);
	EXPECT_EQ(sim->parts[hydrogen].type, PT_FIRE);
	support::RunUpdate(*sim, oxygen);
	EXPECT_EQ(sim->parts[flame].temp, 3473.0f) << "a hydrogen flame fed oxygen";
	EXPECT_EQ(sim->parts[flame].tmp, 3);
	EXPECT_EQ(sim->parts[oxygen].type, PT_FIRE);
	sim->parts[flame].life = 1;
	support::RunUpdate(*sim, flame);
	EXPECT_EQ(sim->parts[flame].type, PT_DSTW);
	EXPECT_EQ(sim->parts[flame].ctype, PT_FIRE);
	EXPECT_EQ(sim->parts[flame].life, 0);
}

TEST(MatterReactions, FreezeVuzidoInWaterSpreadsAsFreezeWaterThatTurnsIntoEverCoolingIce)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(43);
	scene::WallRect(*sim, WL_WALL, 19, 19, 31, 19);
	scene::WallRect(*sim, WL_WALL, 19, 31, 31, 31);
	scene::WallRect(*sim, WL_WALL, 19, 20, 19, 30);
	scene::WallRect(*sim, WL_WALL, 31, 20, 31, 30);
	scene::FillRect(*sim, PT_WATR, 80, 80, 123, 123);
	int vuzido = PmapIndex(sim->pmap[100][100]);
	sim->KillPart(vuzido);
	vuzido = support::Place(*sim, PT_FRZZ, 100, 100);
	int water = sim->elementCount[PT_WATR];
	for (int frame = 0; frame < 400; frame++)
	{
		StepFrame(*sim);
	}
	EXPECT_EQ(sim->elementCount[PT_FRZZ], 0);
	EXPECT_LT(sim->elementCount[PT_WATR], water / 2) << "the freeze water took most of the water";
	ASSERT_GT(sim->elementCount[PT_ICEI], 0);
	// Water that the cold ice chills freezes into plain ice (ctype WATR) by its own transition.
	int freezeWaterIce = 0;
	bool coldIce = false;
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		const Particle& p = sim->parts[i];
		if (p.type == PT_ICEI && p.ctype == PT_FRZW)
		{
			freezeWaterIce++;
			coldIce = coldIce || p.temp < 100.0f;
		}
	}
	EXPECT_GT(freezeWaterIce, 0);
	EXPECT_TRUE(coldIce) << "ice from freeze water keeps cooling";
}

TEST(MatterReactions, IceBesideSaltMeltsIntoSaltWaterBelowTheFreezingPointOfWater)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(47);
	scene::FillRect(*sim, PT_ICEI, 90, 100, 110, 104);
	scene::FillRect(*sim, PT_SALT, 90, 105, 110, 106);
	scene::FillRect(*sim, PT_DMND, 86, 107, 114, 108);
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		sim->parts[i].temp = 262.0f;
	}
	int ice = sim->elementCount[PT_ICEI];
	for (int frame = 0; frame < 300; frame++)
	{
		StepFrame(*sim);
	}
	EXPECT_GT(sim->elementCount[PT_SLTW], 0);
	EXPECT_LT(sim->elementCount[PT_ICEI], ice);
	EXPECT_EQ(sim->elementCount[PT_WATR], 0) << "too cold for the ice to melt on its own";
}

TEST(MatterReactions, GelSoaksUpAPoolOfWaterUnitByUnit)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(53);
	scene::WallRect(*sim, WL_WALL, 19, 19, 31, 19);
	scene::WallRect(*sim, WL_WALL, 19, 31, 31, 31);
	scene::WallRect(*sim, WL_WALL, 19, 20, 19, 30);
	scene::WallRect(*sim, WL_WALL, 31, 20, 31, 30);
	scene::FillRect(*sim, PT_WATR, 80, 116, 123, 123);
	scene::FillRect(*sim, PT_GEL, 80, 104, 123, 115);
	auto waterUnits = [&] {
		int64_t units = sim->elementCount[PT_WATR];
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			if (sim->parts[i].type == PT_GEL)
			{
				units += sim->parts[i].tmp;
			}
		}
		return units;
	};
	int64_t units = waterUnits();
	int water = sim->elementCount[PT_WATR];
	for (int frame = 0; frame < 200; frame++)
	{
		StepFrame(*sim);
		ASSERT_EQ(waterUnits(), units) << "after frame " << frame;
	}
	EXPECT_LT(sim->elementCount[PT_WATR], water);
}

// A dry gel held in a diamond cell beside one wet sponge: the sponge gives a unit a frame while it holds at least as
// much as the gel, after which the two hand one unit back and forth; the sponge's own update leaves its water alone.
TEST(MatterReactions, GelAndSpongeShareTheirWaterUntilLevel)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(7);
	scene::FillRect(*sim, PT_DMND, X - 1, Y - 1, X + 1, Y + 1);
	sim->KillPart(PmapIndex(sim->pmap[Y][X]));
	sim->KillPart(PmapIndex(sim->pmap[Y][X + 1]));
	int gel = sim->CreatePart(-1, X, Y, PT_GEL);
	int sponge = sim->CreatePart(-1, X + 1, Y, PT_SPNG);
	ASSERT_GE(gel, 0);
	ASSERT_GE(sponge, 0);
	sim->parts[sponge].life = 40;
	for (int frame = 1; frame <= 20; frame++)
	{
		StepFrame(*sim);
		ASSERT_EQ(sim->parts[gel].tmp, frame);
		ASSERT_EQ(sim->parts[sponge].life, 40 - frame);
	}
	for (int frame = 21; frame <= 30; frame++)
	{
		StepFrame(*sim);
		bool spongeGave = frame % 2 == 1;
		ASSERT_EQ(sim->parts[gel].tmp, spongeGave ? 21 : 20) << "frame " << frame;
		ASSERT_EQ(sim->parts[sponge].life, spongeGave ? 19 : 20) << "frame " << frame;
	}
	EXPECT_EQ(sim->parts[gel].type, PT_GEL);
	EXPECT_EQ(sim->parts[sponge].type, PT_SPNG);
}
}
