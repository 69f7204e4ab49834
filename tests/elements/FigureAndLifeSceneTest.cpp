// A seeded scene of stick figures, fighters and Life cells runs the same twice.
#include <cstring>

#include <gtest/gtest.h>

#include "../simulation/SimulationScenes.h"
#include "../simulation/SimulationTestSupport.h"

namespace
{
constexpr int32_t SEED = 2026;
constexpr int FRAMES = 120;

bool SameFigure(const StickFigure& a, const StickFigure& b)
{
	return std::memcmp(&a, &b, sizeof(StickFigure)) == 0;
}

// A floor across the field, the two players walking and acting over it, fighters armed with fire and water, and a
// soup of Life cells of several types above them.
void BuildScene(Simulation& sim)
{
	scene::FillRect(sim, PT_DMND, 20, 300, 590, 305);
	sim.CreatePartSimple(100, 280, PT_STKM);
	sim.CreatePartSimple(500, 280, PT_STKM2);
	sim.player.emitElement = PT_SAND;
	sim.player.controls = 2 | 8;
	sim.player.lastControls = 2;
	sim.player2.emitElement = PT_WATR;
	sim.player2.controls = 1 | 4;
	for (int k = 0; k < 5; k++)
	{
		int fighter = sim.CreatePartSimple(200 + 50 * k, 280, PT_FIGH);
		sim.fighters[sim.parts[fighter].tmp].emitElement = k % 2 ? PT_WATR : PT_FIRE;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	for (int y = 60; y < 160; y++)
	{
		for (int x = 60; x < 540; x++)
		{
			if (random.Chance(1, 3))
			{
				sim.CreatePartSimple(x, y, PT_LIFE, random.Between(0, 3) * 7);
			}
		}
	}
}

std::unique_ptr<Simulation> RunScene(int frames)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(SEED);
	BuildScene(*sim);
	for (int frame = 0; frame < frames; frame++)
	{
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
	}
	return sim;
}

TEST(FigureAndLifeScene, RunsTheSameTwice)
{
	uint64_t initial = scene::HashParticles(*RunScene(0));
	std::unique_ptr<Simulation> first = RunScene(FRAMES);
	RandomGenerator afterFirst = RandomGenerator::Instance();
	std::unique_ptr<Simulation> second = RunScene(FRAMES);

	uint64_t hash = scene::HashParticles(*first);
	EXPECT_EQ(hash, scene::HashParticles(*second));
	EXPECT_EQ(RandomGenerator::Instance(), afterFirst);
	EXPECT_NE(hash, initial);
	EXPECT_TRUE(SameFigure(first->player, second->player));
	EXPECT_TRUE(SameFigure(first->player2, second->player2));
	for (int slot = 0; slot < MAX_FIGHTERS; slot++)
	{
		EXPECT_TRUE(SameFigure(first->fighters[slot], second->fighters[slot])) << slot;
	}
	EXPECT_GT(first->elementCount[PT_LIFE], 0);
	EXPECT_EQ(first->player.present, 1);
}
}
