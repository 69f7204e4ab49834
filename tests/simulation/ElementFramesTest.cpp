// Tests of coal, fire and the Game of Life through whole simulation frames.
#include <gtest/gtest.h>

#include "ElementUpdateSupport.h"

namespace
{
namespace support = test::element;

constexpr int X = 300;
constexpr int Y = 200;

// One step as the game screen runs it while the simulation is not paused.
void RunFrames(Simulation& sim, int frames)
{
	for (int frame = 0; frame < frames; frame++)
	{
		sim.BeginFrame();
		if (!sim.paused || sim.framerender)
		{
			sim.UpdateParticles(0, MAX_PARTICLES);
			sim.EndFrame();
		}
	}
}

int FreeListLength(const Simulation& sim)
{
	int length = 0;
	for (int i = sim.firstFreeParticle; i != -1 && length <= MAX_PARTICLES; i = sim.parts[i].life)
	{
		length++;
	}
	return length;
}

int LiveParticles(const Simulation& sim)
{
	int count = 0;
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		count += sim.parts[i].type != 0;
	}
	return count;
}

// Coal with life n burns for n frames and turns into fire in the next.
TEST(ElementFrames, LitCoalBurnsDownThenTurnsIntoFire)
{
	auto sim = test::MakeSimulation();
	int coal = support::Place(*sim, PT_COAL, X, Y);
	sim->parts[coal].life = 12;
	support::SeedInstance(17);
	RunFrames(*sim, 12);
	ASSERT_EQ(sim->parts[coal].type, PT_COAL);
	EXPECT_EQ(sim->parts[coal].life, 0);
	EXPECT_GT(support::CountOf(*sim, PT_FIRE), 0);
	RunFrames(*sim, 1);
	EXPECT_EQ(sim->parts[coal].type, PT_FIRE);
}

// With smoke disabled a cool flame's change to smoke removes it; the slots stay on the free list.
TEST(ElementFrames, FlamesBurnOutAndGiveBackTheirSlots)
{
	auto sim = test::MakeSimulation();
	sim->elements[PT_SMKE].Enabled = 0;
	support::SeedInstance(23);
	for (int dx = 0; dx < 3; dx++)
	{
		int fire = support::Place(*sim, PT_FIRE, X + 10 * dx, Y);
		sim->parts[fire].temp = 400.0f;
		sim->parts[fire].life = 10 + dx;
	}
	RunFrames(*sim, 15);
	EXPECT_EQ(support::CountOf(*sim, PT_FIRE), 0);
	EXPECT_EQ(LiveParticles(*sim), 0);
	EXPECT_EQ(FreeListLength(*sim), MAX_PARTICLES);
}

void CreateCell(Simulation* sim, int i, int, int, int, int v)
{
	if (v >= 0 && v < NGOL)
	{
		sim->parts[i].ctype = v;
		sim->parts[i].tmp = sim->lifeRules[v + 1][9] - 1;
	}
}

bool IsColumn(const Simulation& sim)
{
	return support::TypeAt(sim, X, Y - 1) == PT_LIFE && support::TypeAt(sim, X, Y + 1) == PT_LIFE &&
		support::TypeAt(sim, X - 1, Y) == 0;
}

TEST(ElementFrames, LifeGenerationsFollowTheGenerationSpeed)
{
	auto sim = test::MakeSimulation();
	test::DefineElement(*sim, PT_LIFE, TYPE_SOLID | PROP_LIFE, 100).Create = &CreateCell;
	for (int dx = -1; dx <= 1; dx++)
	{
		support::Place(*sim, PT_LIFE, X + dx, Y, 0);
	}
	sim->gspeed = 3;
	RunFrames(*sim, 2);
	EXPECT_FALSE(IsColumn(*sim));
	RunFrames(*sim, 1);
	EXPECT_TRUE(IsColumn(*sim));
	sim->paused = 1;
	RunFrames(*sim, 6);
	EXPECT_TRUE(IsColumn(*sim));
	sim->paused = 0;
	RunFrames(*sim, 3);
	EXPECT_FALSE(IsColumn(*sim));
}
}
