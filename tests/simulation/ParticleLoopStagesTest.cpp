// Tests that the stages between heat and movement follow the element records and script modes of each call, that
// the updates take the neighbour counts from before any element code ran, and that a particle whose update changed
// its element moves as that element, and that moving particles end at their targets.
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
constexpr int STILL = 310;

std::string stageLog;

int LoggedUpdate(Simulation*, int, int, int, int, int, Particle*, PositionMapRows)
{
	stageLog += 'B';
	return 0;
}

int LoggedScript(Simulation*, int, int, int, int, int, Particle*)
{
	stageLog += 'S';
	return 0;
}

struct StageChange
{
	const char* name;
	UpdateCallback firstUpdate;
	int firstMode;
	UpdateCallback secondUpdate;
	int secondMode;
	const char* log;  // of both calls, split by '|'
};

class ParticleLoopStages : public testing::TestWithParam<StageChange>
{
protected:
	void SetUp() override
	{
		RandomGenerator::Instance().Seed(5);
		stageLog.clear();
		ElementScripts::update = &LoggedScript;
		test::DefineElement(*sim, STILL, TYPE_SOLID);
		test::PutParticle(*sim, 0, STILL, 100.0f, 100.0f);
	}

	void TearDown() override
	{
		test::ResetElementScripts();
	}

	void Run(UpdateCallback update, int mode)
	{
		sim->elements[STILL].Update = update;
		ElementScripts::updateModes[STILL] = mode;
		sim->RecalcParticleMaps(false);
		sim->UpdateParticles(0, MAX_PARTICLES);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_P(ParticleLoopStages, ChangesBetweenCallsTakeEffectInTheNext)
{
	const StageChange& c = GetParam();
	Run(c.firstUpdate, c.firstMode);
	stageLog += '|';
	Run(c.secondUpdate, c.secondMode);
	EXPECT_EQ(stageLog, c.log);
}

INSTANTIATE_TEST_SUITE_P(Loop, ParticleLoopStages,
	testing::Values(StageChange{"UpdateAdded", nullptr, SCRIPT_UPDATE_NONE, &LoggedUpdate, SCRIPT_UPDATE_NONE, "|B"},
		StageChange{"UpdateRemoved", &LoggedUpdate, SCRIPT_UPDATE_NONE, nullptr, SCRIPT_UPDATE_NONE, "B|"},
		StageChange{"ScriptAdded", &LoggedUpdate, SCRIPT_UPDATE_NONE, &LoggedUpdate, SCRIPT_UPDATE_AFTER, "B|BS"},
		StageChange{"ScriptReplaces", &LoggedUpdate, SCRIPT_UPDATE_NONE, &LoggedUpdate, SCRIPT_UPDATE_REPLACE,
			"B|S"},
		StageChange{"ScriptRemoved", &LoggedUpdate, SCRIPT_UPDATE_BEFORE, &LoggedUpdate, SCRIPT_UPDATE_NONE, "SB|B"},
		StageChange{"ScriptWithoutUpdate", nullptr, SCRIPT_UPDATE_NONE, nullptr, SCRIPT_UPDATE_AFTER, "|S"}),
	[](const testing::TestParamInfo<StageChange>& info) { return std::string(info.param.name); });

// A script mode on another element sends every update through the script mode reads; the built-in update of an
// element without a mode still runs.
TEST_F(ParticleLoopStages, ScriptOnAnotherElementKeepsTheBuiltInUpdate)
{
	ElementScripts::updateModes[PT_DUST] = SCRIPT_UPDATE_AFTER;
	Run(&LoggedUpdate, SCRIPT_UPDATE_NONE);
	EXPECT_EQ(stageLog, "B");
}

constexpr int COUNTING = 317;
constexpr int TURNING = 318;
constexpr int NEIGHBOUR = 319;
constexpr int FILLER = 320;

struct NeighbourCounts
{
	int empty = -1;
	int other = -1;
};

NeighbourCounts takenCounts;

int RecordCounts(Simulation*, int i, int, int, int s, int nt, Particle*, PositionMapRows)
{
	if (i == 0)
	{
		takenCounts = {s, nt};
	}
	return 0;
}

// Fills every empty pixel around the particle, as the callback of a type change may.
void FillAround(Simulation* sim, int, int x, int y, int, int)
{
	for (int dy = -1; dy <= 1; dy++)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			if (!sim->pmap[y + dy][x + dx])
			{
				sim->CreatePart(-1, x + dx, y + dy, FILLER);
			}
		}
	}
}

void TurnByHeat(Simulation& sim)
{
	Element& turning = sim.elements[TURNING];
	turning.HeatConduct = 250;
	turning.HighTemperature = MIN_TEMP;
	turning.HighTemperatureTransition = COUNTING;
}

void TurnByPressure(Simulation& sim)
{
	Element& turning = sim.elements[TURNING];
	turning.HighPressure = 1.0f;
	turning.HighPressureTransition = COUNTING;
	sim.pressureMap[100 / CELL][100 / CELL] = 10.0f;
}

struct CountsCase
{
	const char* name;
	int start;  // the element of particle 0 and of two of its neighbours
	void (*turn)(Simulation&);  // makes particle 0 turn into COUNTING before its update, or nothing
};

class UpdateNeighbourCounts : public testing::TestWithParam<CountsCase>
{
};

// Around particle 0 at (100, 100): two of its element, two others and four empty pixels; column 102, next to the
// neighbourhood, holds an empty pixel, one of its element and another. A type change that fills the empty pixels
// leaves the counts the update takes as they were.
TEST_P(UpdateNeighbourCounts, AreTakenBeforeAnyElementCodeRan)
{
	const CountsCase& c = GetParam();
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	test::DefineElement(*sim, COUNTING, TYPE_SOLID).Update = &RecordCounts;
	test::DefineElement(*sim, TURNING, TYPE_SOLID).ChangeType = &FillAround;
	test::DefineElement(*sim, NEIGHBOUR, TYPE_SOLID);
	test::DefineElement(*sim, FILLER, TYPE_SOLID);
	if (c.turn)
	{
		c.turn(*sim);
	}
	struct Placed
	{
		int t;
		int x;
		int y;
	};
	const Placed placed[] = {{c.start, 100, 100}, {c.start, 99, 99}, {NEIGHBOUR, 100, 99}, {c.start, 101, 100},
		{NEIGHBOUR, 99, 101}, {c.start, 102, 100}, {NEIGHBOUR, 102, 101}};
	int i = 0;
	for (const Placed& p : placed)
	{
		test::PutParticle(*sim, i++, p.t, float(p.x), float(p.y));
	}
	takenCounts = {};
	RandomGenerator::Instance().Seed(5);
	sim->RecalcParticleMaps(false);

	sim->UpdateParticles(0, MAX_PARTICLES);

	ASSERT_EQ(sim->parts[0].type, COUNTING);
	EXPECT_EQ(takenCounts.empty, 4);
	EXPECT_EQ(takenCounts.other, 6);
}

INSTANTIATE_TEST_SUITE_P(Loop, UpdateNeighbourCounts,
	testing::Values(CountsCase{"WithoutTypeChange", COUNTING, nullptr},
		CountsCase{"AfterHeatTransition", TURNING, &TurnByHeat},
		CountsCase{"AfterPressureTransition", TURNING, &TurnByPressure}),
	[](const testing::TestParamInfo<CountsCase>& info) { return std::string(info.param.name); });

constexpr int LIGHT_POWDER = 311;
constexpr int HEAVY_POWDER = 312;
constexpr int MIDDLE_LIQUID = 313;
constexpr int STOP = 314;

int BecomeHeavy(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	parts[i].type = HEAVY_POWDER;
	return 0;
}

// A light powder that turns heavy in its update falls into the liquid below, which the light one could not enter;
// the solids beside the liquid leave no other way.
TEST(ParticleLoopMovement, AParticleWhoseUpdateChangedItsElementMovesAsTheNewElement)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	Element& light = test::DefineElement(*sim, LIGHT_POWDER, TYPE_PART, 10);
	light.Falldown = 1;
	light.Gravity = 1.0f;
	light.Update = &BecomeHeavy;
	test::DefineElement(*sim, HEAVY_POWDER, TYPE_PART, 90).Falldown = 1;
	test::DefineElement(*sim, MIDDLE_LIQUID, TYPE_LIQUID, 30);
	test::DefineElement(*sim, STOP, TYPE_SOLID, 100);
	ASSERT_EQ(sim->can_move[LIGHT_POWDER][MIDDLE_LIQUID], 0);
	ASSERT_NE(sim->can_move[HEAVY_POWDER][MIDDLE_LIQUID], 0);
	test::PutParticle(*sim, 0, LIGHT_POWDER, 100.0f, 100.0f);
	test::PutParticle(*sim, 1, MIDDLE_LIQUID, 100.0f, 101.0f);
	test::PutParticle(*sim, 2, STOP, 99.0f, 101.0f);
	test::PutParticle(*sim, 3, STOP, 101.0f, 101.0f);
	RandomGenerator::Instance().Seed(5);
	sim->RecalcParticleMaps(false);

	sim->UpdateParticles(0, MAX_PARTICLES);

	EXPECT_EQ(sim->parts[0].type, HEAVY_POWDER);
	EXPECT_EQ(PmapType(sim->pmap[101][100]), HEAVY_POWDER);
}

constexpr int SWITCHING_POWDER = 316;

// A particle refused below glances back up without falldown and takes a free diagonal below as a powder. The loop
// finds each element's way of moving once per call, so a change of the record between calls takes effect in the
// next.
TEST(ParticleLoopMovement, FalldownChangedBetweenCallsTakesEffectInTheNext)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	Element& mover = test::DefineElement(*sim, SWITCHING_POWDER, TYPE_PART, 10);
	test::DefineElement(*sim, STOP, TYPE_SOLID, 100);
	ASSERT_EQ(sim->can_move[SWITCHING_POWDER][STOP], 0);
	auto rowAfterFall = [&](int falldown)
	{
		mover.Falldown = falldown;
		test::PutParticle(*sim, 0, SWITCHING_POWDER, 100.0f, 100.0f);
		sim->parts[0].vy = 1.0f;
		test::PutParticle(*sim, 1, STOP, 100.0f, 101.0f);
		RandomGenerator::Instance().Seed(5);
		sim->RecalcParticleMaps(false);
		sim->UpdateParticles(0, MAX_PARTICLES);
		return PixelOf(sim->parts[0].y);
	};
	EXPECT_EQ(rowAfterFall(0), 99);
	EXPECT_EQ(rowAfterFall(1), 101);
}

constexpr int DRIFTING_POWDER = 315;
constexpr float DRIFT = 0.6f;

// Shifts the first particle by part of a pixel, into the next column, without moving its map entry.
int DriftFirst(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	if (i == 0)
	{
		parts[i].x += DRIFT;
	}
	return 0;
}

// A powder among its own kind whose update shifted it moves from where the update left it: the pixel below and
// beside that point is open, though every pixel around the one it started on is full.
TEST(ParticleLoopMovement, AParticleShiftedByItsUpdateMovesFromItsNewPoint)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	Element& powder = test::DefineElement(*sim, DRIFTING_POWDER, TYPE_PART);
	powder.Falldown = 1;
	powder.Loss = 1.0f;
	powder.Update = &DriftFirst;
	test::PutParticle(*sim, 0, DRIFTING_POWDER, 100.0f, 100.0f).vy = 0.3f;
	int next = 1;
	for (int dy = -1; dy <= 1; dy++)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			if (dx || dy)
			{
				test::PutParticle(*sim, next++, DRIFTING_POWDER, float(100 + dx), float(100 + dy));
			}
		}
	}
	RandomGenerator::Instance().Seed(5);
	sim->RecalcParticleMaps(false);

	sim->UpdateParticles(0, MAX_PARTICLES);

	EXPECT_EQ(PixelOf(sim->parts[0].x), 102);
	EXPECT_EQ(PixelOf(sim->parts[0].y), 101);
}

constexpr int PLAIN_POWDER = 317;

// A powder without update, air or gravity, alone in the field, ends at its position plus its velocity: a slow one
// in one move, a fast one (a component of 2 or more) traced two pixels at a time through the empty pixels on its
// way. In the loop both moves go the general way out of its own code.
TEST(ParticleLoopMovement, AMovingParticleEndsAtItsTarget)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	Element& powder = test::DefineElement(*sim, PLAIN_POWDER, TYPE_PART);
	powder.Falldown = 1;
	powder.Loss = 1.0f;
	powder.AirLoss = 1.0f;
	// Without conduction it keeps its heat, which a particle with empty neighbours would otherwise share.
	powder.HeatConduct = 0;
	struct Case
	{
		float vx, vy;
		float x, y;
	};
	const Case cases[] = {{0.0f, 1.0f, 100.0f, 101.0f}, {0.0f, 6.0f, 100.0f, 106.0f}, {-3.0f, 4.0f, 97.0f, 104.0f}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		Particle& particle = test::PutParticle(*sim, 0, PLAIN_POWDER, 100.0f, 100.0f);
		particle.vx = c.vx;
		particle.vy = c.vy;
		RandomGenerator::Instance().Seed(5);
		sim->RecalcParticleMaps(false);

		sim->UpdateParticles(0, MAX_PARTICLES);

		EXPECT_EQ(particle.x, c.x) << c.vx << ", " << c.vy;
		EXPECT_EQ(particle.y, c.y) << c.vx << ", " << c.vy;
		EXPECT_EQ(PmapType(sim->pmap[PixelOf(c.y)][PixelOf(c.x)]), PLAIN_POWDER) << c.vx << ", " << c.vy;
	}
}
}
