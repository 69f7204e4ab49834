// Tests of the frame step: running and paused ticks, counters, the map and free-list rebuild with the life
// rules, the cell pass, the stacking check, the whole-field element passes and partial frames.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "common/RandomGenerator.h"
#include "simulation/AirModel.h"
#include "simulation/WallType.h"

namespace
{
// Test-only element numbers, above the defined elements.
constexpr int PLAIN = 300;
// Tests add the life properties they need to this element; the fixture gives it none.
constexpr int LIVING = 301;
// An energy element, so its particles go into the photons map instead of pmap.
constexpr int GLOWING = 302;
constexpr int COUNTER = 303;
// Defined by the PartialFrames fixture alone, where its update makes and removes particles.
constexpr int SPAWNER = 304;

// Every update adds one to tmp, so a test sees which slots the loop reached.
int CountUpdate(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	parts[i].tmp++;
	return 0;
}

class FrameStep : public testing::Test
{
protected:
	void SetUp() override
	{
		// The generator is one shared instance, so a fixed seed keeps the rolls of earlier tests
		// from leaking into this one.
		RandomGenerator::Instance().Seed(17);
		test::DefineElement(*sim, PLAIN, TYPE_PART);
		test::DefineElement(*sim, LIVING, TYPE_PART);
		test::DefineElement(*sim, GLOWING, TYPE_ENERGY);
		test::DefineElement(*sim, COUNTER, TYPE_SOLID).Update = &CountUpdate;
	}

	// Runs the rebuild on its own, so the result does not depend on the other passes of a frame.
	void Rebuild()
	{
		sim->RecalcParticleMaps(false);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(FrameStep, PausedTickAdvancesOnlySandColourAndRebuildsMaps)
{
	sim->paused = 1;
	sim->empFlash = 40;
	sim->etrdCount = 5;
	sim->pressureMap[50][50] = 10.0f;
	// On a running frame this property would take the life from 5 to 4; the unchanged 5 below
	// shows that a pause skips the life rules.
	sim->elements[LIVING].Properties |= PROP_LIFE_DEC;
	test::PutParticle(*sim, 3, LIVING, 100.0f, 120.0f).life = 5;

	test::Tick(*sim);

	EXPECT_EQ(sim->pmap[120][100], PmapEntry(3, LIVING));
	EXPECT_EQ(sim->lastParticleIndex, 3);
	EXPECT_EQ(sim->parts[3].life, 5);
	EXPECT_EQ(sim->frameCount, 0);
	EXPECT_EQ(sim->empFlash, 40);
	EXPECT_EQ(sim->etrdCount, 5);
	EXPECT_EQ(sim->pressureMap[50][50], 10.0f);
	EXPECT_EQ(sim->sandColourFrame, 1);
}

TEST_F(FrameStep, FramerenderRunsThatManyStepsWhilePaused)
{
	sim->paused = 1;
	// Each paused tick uses up one requested step. The counter goes 3, 2, 1, 0, and the fourth
	// tick finds nothing left to run.
	sim->framerender = 3;
	for (int tick = 1; tick <= 3; tick++)
	{
		test::Tick(*sim);
		EXPECT_EQ(sim->frameCount, tick);
		EXPECT_EQ(sim->framerender, 3 - tick);
	}
	test::Tick(*sim);
	EXPECT_EQ(sim->frameCount, 3);
	EXPECT_EQ(sim->framerender, 0);
}

TEST_F(FrameStep, SandColourFollowsTheSineOfItsPhase)
{
	struct Case
	{
		int frame;
		int colour;
	};
	// 20 sin(30 degrees) is just below 10 in double precision and truncates to 9.
	const Case cases[] = {{0, 0}, {30, 9}, {90, 20}, {150, 9}, {180, 0}, {210, -10}, {270, -20}, {330, -10},
		{359, 0}};
	// The phase also moves during a pause, so the colour can be tested without running frames.
	sim->paused = 1;
	for (const Case& c : cases)
	{
		sim->sandColourFrame = c.frame;
		sim->BeginFrame();
		EXPECT_EQ(sim->sandColour, c.colour) << "phase " << c.frame;
		// The colour uses the phase from before the step. The phase then moves on by one and wraps
		// from 359 to 0.
		EXPECT_EQ(sim->sandColourFrame, (c.frame + 1) % 360);
	}
}

TEST_F(FrameStep, FlashDecaysOnRunningFrames)
{
	// The rows fit a loss of 2 plus the whole part of a twenty-fifth: 40 loses 2 + 1 and 100 loses
	// 2 + 4. A flash of 1 stops at 0 instead of going negative.
	const std::array<std::array<int, 2>, 6> cases = {{{40, 37}, {25, 22}, {100, 94}, {2, 0}, {1, 0}, {0, 0}}};
	for (const auto& [before, after] : cases)
	{
		sim->empFlash = before;
		sim->BeginFrame();
		EXPECT_EQ(sim->empFlash, after) << "from " << before;
	}
}

TEST_F(FrameStep, RunningFrameClearsTheElectrodeCount)
{
	sim->etrdCount = 4;
	sim->etrdCountValid = 1;
	sim->BeginFrame();
	EXPECT_EQ(sim->etrdCount, 0);
	EXPECT_EQ(sim->etrdCountValid, 0);
}

TEST_F(FrameStep, ElementCountsAreRecountedEvery180Frames)
{
	test::PutParticle(*sim, 0, PLAIN, 50.0f, 50.0f);
	test::PutParticle(*sim, 1, PLAIN, 60.0f, 50.0f);
	sim->BeginFrame();
	EXPECT_EQ(sim->elementCount[PLAIN], 2);
	EXPECT_EQ(sim->elementRecount, 0);

	// A wrong count is planted to show when the recount happens: it survives the step to frame 101
	// and is replaced by 2 at frame 180.
	sim->elementCount[PLAIN] = 50;
	sim->frameCount = 100;
	sim->BeginFrame();
	EXPECT_EQ(sim->elementCount[PLAIN], 50);

	sim->frameCount = 179;
	sim->BeginFrame();
	EXPECT_EQ(sim->frameCount, 180);
	EXPECT_EQ(sim->elementCount[PLAIN], 2);
	EXPECT_EQ(sim->elementRecount, 0);
}

TEST_F(FrameStep, RebuildRelinksFreeSlotsInIndexOrder)
{
	for (int i : {0, 2, 5})
	{
		test::PutParticle(*sim, i, PLAIN, 10.0f + i, 10.0f);
	}
	// Deliberately higher than the last used slot, 5, to which the rebuild must bring it back.
	sim->lastParticleIndex = 7;
	// A free slot keeps the index of the next free slot in life. This stale value must be
	// overwritten, or the list would jump to slot 12345.
	sim->parts[3].life = 12345;

	sim->RecalcParticleMaps(true);

	EXPECT_EQ(sim->firstFreeParticle, 1);
	std::vector<int> chain;
	// The limit of eight links keeps the walk short and also ends it if the list were to loop.
	for (int i = sim->firstFreeParticle; i != -1 && chain.size() < 8; i = sim->parts[i].life)
	{
		chain.push_back(i);
	}
	EXPECT_EQ(chain, (std::vector<int>{1, 3, 4, 6, 7, 8, 9, 10}));
	EXPECT_EQ(sim->lastParticleIndex, 5);
	EXPECT_EQ(sim->particleCount, 3);
}

TEST_F(FrameStep, RebuildWithoutFreeSlotsStartsTheListAboveTheLastSlot)
{
	for (int i = 0; i < 4; i++)
	{
		test::PutParticle(*sim, i, PLAIN, 10.0f + i, 10.0f);
	}
	Rebuild();
	// With slots 0 to 3 in use, the list begins directly above them.
	EXPECT_EQ(sim->firstFreeParticle, 4);
	EXPECT_EQ(sim->lastParticleIndex, 3);
}

TEST_F(FrameStep, FullArrayLeavesNoFreeSlot)
{
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		Particle& particle = sim->parts[i];
		particle.type = PLAIN;
		// Column and row come from the index, so each particle gets a pixel of its own.
		particle.x = float(i % XRES);
		particle.y = float(i / XRES);
	}
	sim->lastParticleIndex = MAX_PARTICLES - 1;
	Rebuild();
	EXPECT_EQ(sim->firstFreeParticle, -1);
	EXPECT_EQ(sim->particleCount, MAX_PARTICLES);
	EXPECT_EQ(sim->lastParticleIndex, MAX_PARTICLES - 1);

	sim->parts[MAX_PARTICLES - 2].type = 0;
	Rebuild();
	EXPECT_EQ(sim->firstFreeParticle, MAX_PARTICLES - 2);
	// The single free slot is also the end of the list, marked by -1.
	EXPECT_EQ(sim->parts[MAX_PARTICLES - 2].life, -1);
}

TEST_F(FrameStep, SlotKilledByTheLifeRulesHeadsTheFreeList)
{
	sim->elements[LIVING].Properties |= PROP_LIFE_KILL;
	test::PutParticle(*sim, 1, LIVING, 20.0f, 20.0f).life = 0;
	test::PutParticle(*sim, 3, PLAIN, 30.0f, 20.0f);
	sim->parts[0].type = 0;
	sim->parts[2].type = 0;

	sim->BeginFrame();

	EXPECT_EQ(sim->parts[1].type, 0);
	// The rebuild links slots 0, 2 and 4, and the slot freed by the life rules goes in front: 1,
	// 0, 2, 4. Hence the life of 0 in slot 1 is a link to slot 0 and not a remaining life.
	EXPECT_EQ(sim->firstFreeParticle, 1);
	EXPECT_EQ(sim->parts[1].life, 0);
	EXPECT_EQ(sim->parts[0].life, 2);
	EXPECT_EQ(sim->parts[2].life, 4);
	// Slot 3 is the one survivor, yet 2 is expected: the particle removed by the life rules in
	// this frame is still in the count.
	EXPECT_EQ(sim->particleCount, 2);
	EXPECT_EQ(sim->lastParticleIndex, 3);
	EXPECT_EQ(sim->pmap[20][20], 0u);
}

TEST_F(FrameStep, RebuildSortsParticlesIntoTheirMaps)
{
	test::DefineElement(*sim, PT_FILT, TYPE_SOLID);
	test::DefineElement(*sim, PT_INVIS, TYPE_SOLID);
	test::DefineElement(*sim, PT_THDR, TYPE_SOLID);
	// PT_FILT comes before PLAIN on its pixel and PT_INVIS comes after it on the next. PLAIN must
	// own the map entry in both orders.
	test::PutParticle(*sim, 0, PT_FILT, 10.0f, 10.0f);
	test::PutParticle(*sim, 1, PLAIN, 10.0f, 10.0f);
	test::PutParticle(*sim, 2, PLAIN, 20.0f, 10.0f);
	test::PutParticle(*sim, 3, PT_INVIS, 20.0f, 10.0f);
	test::PutParticle(*sim, 4, PLAIN, 30.0f, 10.0f);
	// Rounds to pixel (30, 10), so it stacks on the particle in slot 4.
	test::PutParticle(*sim, 5, PLAIN, 30.2f, 9.6f);
	test::PutParticle(*sim, 6, GLOWING, 30.0f, 10.0f);
	test::PutParticle(*sim, 7, PT_THDR, 30.0f, 10.0f);
	// Lies left of the field: it enters no map but still counts as a particle.
	test::PutParticle(*sim, 8, PLAIN, -5.0f, 10.0f);
	test::PutParticle(*sim, 9, PLAIN, 611.4f, 383.4f);

	Rebuild();

	EXPECT_EQ(sim->pmap[10][10], PmapEntry(1, PLAIN));
	EXPECT_EQ(sim->pmap[10][20], PmapEntry(2, PLAIN));
	EXPECT_EQ(sim->pmap[10][30], PmapEntry(7, PT_THDR));
	EXPECT_EQ(sim->photons[10][30], PmapEntry(6, GLOWING));
	EXPECT_EQ(sim->photons[10][10], 0u);
	EXPECT_EQ(sim->pmap[383][611], PmapEntry(9, PLAIN));
	EXPECT_EQ(sim->stackCount[10][10], 2);
	EXPECT_EQ(sim->stackCount[10][20], 2);
	// Four particles share this pixel, but the count takes in just the two PLAIN ones; the energy
	// particle and PT_THDR are left out.
	EXPECT_EQ(sim->stackCount[10][30], 2);
	EXPECT_EQ(sim->particleCount, 10);
}

struct LifeCase
{
	const char* name;
	int properties;
	int life;
	int wall;
	// Start value of the cell's electricity timer, which decides whether a stasis wall holds its
	// particles.
	int timer;
	bool survives;
	// Compared for surviving particles only, because life has another meaning in a freed slot.
	int lifeAfter;
};

class LifeRules : public FrameStep, public testing::WithParamInterface<LifeCase>
{
};

TEST_P(LifeRules, ApplyOnRunningFrames)
{
	const LifeCase& c = GetParam();
	constexpr int x = 41;
	constexpr int y = 42;
	sim->elements[LIVING].Properties |= c.properties;
	// Pixel (41, 42) lies in cell (10, 10), so the wall and timer set here act on the particle
	// below.
	sim->wallMap[y / CELL][x / CELL] = uint8_t(c.wall);
	sim->electricityMap[y / CELL][x / CELL] = uint8_t(c.timer);
	test::PutParticle(*sim, 0, LIVING, float(x), float(y)).life = c.life;

	sim->BeginFrame();

	EXPECT_EQ(sim->parts[0].type != 0, c.survives);
	if (c.survives)
	{
		EXPECT_EQ(sim->parts[0].life, c.lifeAfter);
	}
}

// PROP_LIFE_KILL removes a particle whose life is 0 or less, while PROP_LIFE_KILL_DEC needs the
// countdown to reach 0 in this very frame. A stasis wall suspends both the countdown and the kill
// at timers 5 and 7 and lets them work at 8 and 9.
INSTANTIATE_TEST_SUITE_P(Frame, LifeRules,
	testing::Values(LifeCase{"DecThenKillAtZero", PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 1, WL_ERASE, 0, false, 0},
		LifeCase{"KillDecSparesLifeZero", PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0, WL_ERASE, 0, true, 0},
		LifeCase{"DecOnly", PROP_LIFE_DEC, 3, WL_ERASE, 0, true, 2},
		LifeCase{"DecOnlyReachesZero", PROP_LIFE_DEC, 1, WL_ERASE, 0, true, 0},
		LifeCase{"DecWithKill", PROP_LIFE_DEC | PROP_LIFE_KILL, 1, WL_ERASE, 0, false, 0},
		LifeCase{"KillAtZero", PROP_LIFE_KILL, 0, WL_ERASE, 0, false, 0},
		LifeCase{"KillBelowZero", PROP_LIFE_KILL, -3, WL_ERASE, 0, false, 0},
		LifeCase{"KillKeepsPositiveLife", PROP_LIFE_KILL, 5, WL_ERASE, 0, true, 5},
		LifeCase{"StasisHoldsKill", PROP_LIFE_KILL, 0, WL_STASIS, 5, true, 0},
		LifeCase{"OpenStasisKills", PROP_LIFE_KILL, 0, WL_STASIS, 8, false, 0},
		LifeCase{"StasisHoldsDec", PROP_LIFE_DEC, 3, WL_STASIS, 7, true, 3},
		LifeCase{"OpenStasisDecrements", PROP_LIFE_DEC, 3, WL_STASIS, 9, true, 2}),
	[](const testing::TestParamInfo<LifeCase>& info) { return std::string(info.param.name); });

TEST_F(FrameStep, RunningRebuildRemovesParticlesOfNoEnabledElement)
{
	test::PutParticle(*sim, 0, PLAIN, 10.0f, 10.0f);
	// 600 is beyond the element table, while 400 is a number for which the fixture defines no
	// element. Both must go.
	test::PutParticle(*sim, 1, PLAIN, 20.0f, 10.0f).type = 600;
	test::PutParticle(*sim, 2, PLAIN, 30.0f, 10.0f).type = 400;
	sim->BeginFrame();
	EXPECT_EQ(sim->parts[0].type, PLAIN);
	EXPECT_EQ(sim->parts[1].type, 0);
	EXPECT_EQ(sim->parts[2].type, 0);
}

// Neighbouring cells take different cases, so every position in a row and across row ends meets each case.
TEST_F(FrameStep, CellPassCountsTimersDownAndRebuildsBlockMapsInEveryCell)
{
	struct Case
	{
		int wall;
		int timer;
		int timerAfter;
		int blockAir;
		int blockAirHeat;
	};
	// WL_EWALL is judged by the timer after its countdown: 1 drops to 0 and the cell blocks, 2
	// drops to 1 and it stays open. WL_GRVTY blocks heat but lets air through.
	const Case cases[] = {{WL_CNDTW, 0, 0, 1, 8}, {WL_WALL, 3, 2, 1, 8}, {WL_NOAIR, 0, 0, 1, 8},
		{WL_NOAIR, 255, 254, 1, 8}, {WL_GRVTY, 0, 0, 0, 8}, {WL_EWALL, 0, 0, 1, 8}, {WL_EWALL, 1, 0, 1, 8},
		{WL_EWALL, 2, 1, 0, 0}, {WL_EWALL, 200, 199, 0, 0}, {WL_FAN, 0, 0, 0, 0}, {WL_ERASE, 5, 4, 0, 0},
		{WL_STASIS, 16, 15, 0, 0}, {0, 128, 127, 0, 0}};
	// There are 13 cases, and each row is shifted by 7 against the one before. As 7 and 13 share
	// no factor, a column meets every case within 13 rows.
	auto caseOf = [&cases](int x, int y) -> const Case& { return cases[(x + y * 7) % std::size(cases)]; };
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			sim->wallMap[y][x] = uint8_t(caseOf(x, y).wall);
			sim->electricityMap[y][x] = uint8_t(caseOf(x, y).timer);
			// Old values that the pass must replace. An open cell left alone would keep its 1, and
			// no case expects a heat value of 3.
			sim->air->blockAir[y][x] = 1;
			sim->air->blockAirHeat[y][x] = 3;
		}
	}

	sim->BeginFrame();

	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			const Case& c = caseOf(x, y);
			// ASSERT ends the test at the first wrong cell instead of reporting thousands of them.
			ASSERT_EQ(sim->electricityMap[y][x], c.timerAfter) << x << ", " << y;
			ASSERT_EQ(sim->air->blockAir[y][x], c.blockAir) << x << ", " << y;
			ASSERT_EQ(sim->air->blockAirHeat[y][x], c.blockAirHeat) << x << ", " << y;
		}
	}
}

class Stacking : public FrameStep
{
protected:
	void SetUp() override
	{
		// The base elements must be defined first, since overriding SetUp replaces that step.
		FrameStep::SetUp();
		test::DefineElement(*sim, PT_NBHL, TYPE_SOLID);
	}

	// Fills consecutive slots from firstSlot, so a second stack needs a start above the first. The
	// tmp of 7 lets a test see that a black hole has written its own value.
	void Stack(int count, int x, int y, int firstSlot = 0)
	{
		for (int n = 0; n < count; n++)
		{
			test::PutParticle(*sim, firstSlot + n, PLAIN, float(x), float(y)).tmp = 7;
		}
	}
};

TEST_F(Stacking, OverflowingPixelCollapsesIntoABlackHole)
{
	// More than 1500 particles on a pixel collapse without a roll, which makes the result
	// independent of the seed.
	Stack(1501, 100, 100);
	sim->forceStackingCheck = 1;
	sim->BeginFrame();
	EXPECT_EQ(sim->forceStackingCheck, 0);
	EXPECT_EQ(sim->parts[0].type, PT_NBHL);
	EXPECT_EQ(sim->parts[0].temp, 9999.0f);
	EXPECT_EQ(sim->parts[0].tmp, 1501);
	EXPECT_EQ(test::CountElement(*sim, PLAIN), 0);
	EXPECT_EQ(sim->pmap[100][100], PmapEntry(0, PT_NBHL));
	// The pixel's count is replaced by this value, which marks it as collapsed.
	EXPECT_EQ(sim->stackCount[100][100], MAX_PARTICLES);
}

TEST_F(Stacking, BlackHoleCountIsCapped)
{
	Stack(60000, 200, 200);
	sim->RecalcParticleMaps(false);
	sim->CheckStacking();
	EXPECT_EQ(sim->parts[0].type, PT_NBHL);
	// 60000 particles are swallowed, but the recorded number stops at 51200.
	EXPECT_EQ(sim->parts[0].tmp, 51200);
	EXPECT_EQ(test::CountElement(*sim, PLAIN), 0);
}

TEST_F(Stacking, EnergyParticlesOnAMarkedPixelStay)
{
	Stack(1501, 100, 100);
	test::PutParticle(*sim, 1501, GLOWING, 100.0f, 100.0f);
	sim->RecalcParticleMaps(false);
	sim->CheckStacking();
	EXPECT_EQ(sim->parts[1501].type, GLOWING);
	EXPECT_EQ(sim->parts[0].tmp, 1501);
}

TEST_F(Stacking, UntouchedBelowSixAndInClosedEnergyHolesUpTo1500)
{
	Stack(5, 100, 100);
	// Starts at slot 5 because the first stack takes slots 0 to 4.
	Stack(1500, 201, 201, 5);
	sim->wallMap[201 / CELL][201 / CELL] = WL_EHOLE;
	sim->RecalcParticleMaps(false);
	// A copy of the generator's state. If it still compares equal after the check, no number was
	// drawn.
	RandomGenerator before = RandomGenerator::Instance();
	sim->CheckStacking();
	EXPECT_EQ(test::CountElement(*sim, PLAIN), 1505);
	EXPECT_EQ(RandomGenerator::Instance(), before) << "no roll for these pixels";
}

TEST_F(Stacking, EnergyHoleStillCollapsesAbove1500)
{
	Stack(1501, 201, 201);
	sim->wallMap[201 / CELL][201 / CELL] = WL_EHOLE;
	sim->RecalcParticleMaps(false);
	sim->CheckStacking();
	EXPECT_EQ(sim->parts[0].type, PT_NBHL);
}

TEST_F(Stacking, From1499TheRollAlwaysMarks)
{
	// The roll runs from 0 to 1599. The tested counts fit a limit of count + 100, and 1499 + 100 =
	// 1599 covers every possible roll.
	Stack(1499, 100, 100);
	sim->RecalcParticleMaps(false);
	sim->CheckStacking();
	EXPECT_EQ(sim->parts[0].type, PT_NBHL);
	EXPECT_EQ(sim->parts[0].tmp, 1499);
}

TEST_F(Stacking, SixParticlesCollapseWithChance107In1600)
{
	// Six particles give the limit 6 + 100 = 106, so 107 of the 1600 values mark the pixel.
	auto marks = [](RandomGenerator& random) { return random.Between(0, 1599) <= 106; };
	for (bool marked : {true, false})
	{
		SCOPED_TRACE(marked);
		sim->ClearSim();
		Stack(6, 100, 100);
		sim->RecalcParticleMaps(false);
		// Seeded directly before the check, so that the first number drawn is the roll for this
		// pixel. Any draw in between would shift it.
		RandomGenerator::Instance().Seed(
			test::SeedMatching([&](RandomGenerator& random) { return marks(random) == marked; }));
		sim->CheckStacking();
		EXPECT_EQ(sim->parts[0].type, marked ? PT_NBHL : PLAIN);
		EXPECT_EQ(test::CountElement(*sim, PLAIN), marked ? 0 : 6);
	}
}

// The shapes as the frame step draws them, rows from the top.
constexpr std::array<const char*, 9> LOVE_ROWS = {"..##.##..", ".#..#..#.", "#.......#", "#.......#", ".#.....#.",
	".#.....#.", "..#...#..", "...#.#...", "....#...."};
constexpr std::array<const char*, 9> LOLZ_ROWS = {".........", "#.....#..", "#.....#..", "#..##..#.", "#.#..#.#.",
	"#.#..#.#.", ".#.##..#.", ".#.....#.", ".#.....#."};

class Shapes : public FrameStep
{
protected:
	void SetUp() override
	{
		FrameStep::SetUp();
		test::DefineElement(*sim, PT_LOVE, TYPE_SOLID);
		test::DefineElement(*sim, PT_LOLZ, TYPE_SOLID);
	}

	// Checks all 81 pixels in both directions: a marked one must hold the element and an unmarked
	// one must not.
	void ExpectShape(const std::array<const char*, 9>& rows, int element, int left, int top)
	{
		for (int dy = 0; dy < 9; dy++)
		{
			for (int dx = 0; dx < 9; dx++)
			{
				bool expected = rows[dy][dx] == '#';
				EXPECT_EQ(PmapType(sim->pmap[top + dy][left + dx]) == element, expected)
					<< "pixel " << dx << ", " << dy;
			}
		}
	}
};

TEST_F(Shapes, LoveParticleRedrawsItsBlockAsAHeart)
{
	// Blocks are 9 pixels wide and start at multiples of 9, so (20, 30) belongs to the one from
	// (18, 27).
	sim->CreatePartSimple(20, 30, PT_LOVE);
	sim->BeginFrame();
	// (20, 30) is an unmarked pixel of the heart: the particle that marked the block is gone.
	ExpectShape(LOVE_ROWS, PT_LOVE, 18, 27);
	// The heart has 20 marked pixels; a higher count would mean that particles outside the shape
	// were left over.
	EXPECT_EQ(test::CountElement(*sim, PT_LOVE), 20);
}

TEST_F(Shapes, LolzParticleRedrawsItsBlock)
{
	// 100 / 9 = 11, so the block starts at 11 * 9 = 99 in both directions.
	sim->CreatePartSimple(100, 100, PT_LOLZ);
	sim->BeginFrame();
	ExpectShape(LOLZ_ROWS, PT_LOLZ, 99, 99);
}

TEST_F(Shapes, ShapeParticlesOutsideTheShapeAreaAreRemoved)
{
	// The three particles lie in blocks at the field's edge: columns 0 to 8, columns 603 to 611,
	// and rows from 378, which would run past the last row, 383.
	int left = sim->CreatePartSimple(5, 100, PT_LOVE);
	int right = sim->CreatePartSimple(603, 100, PT_LOLZ);
	int low = sim->CreatePartSimple(100, 378, PT_LOVE);
	sim->BeginFrame();
	EXPECT_EQ(sim->parts[left].type, 0);
	EXPECT_EQ(sim->parts[right].type, 0);
	EXPECT_EQ(sim->parts[low].type, 0);
	EXPECT_EQ(test::CountElement(*sim, PT_LOVE) + test::CountElement(*sim, PT_LOLZ), 0);
}

TEST_F(Shapes, OtherElementsInTheBlockStay)
{
	sim->CreatePartSimple(20, 30, PT_LOVE);
	// This is column 2 of the heart's top row, a marked pixel that the redraw finds occupied.
	int plain = sim->CreatePartSimple(20, 27, PLAIN);
	sim->BeginFrame();
	EXPECT_EQ(sim->parts[plain].type, PLAIN);
	EXPECT_EQ(PmapType(sim->pmap[27][20]), PLAIN) << "a marked pixel that is taken stays as it is";
}

TEST_F(FrameStep, WireKeepsLastFramesStateInTmp)
{
	test::DefineElement(*sim, PT_WIRE, TYPE_SOLID);
	int i = sim->CreatePartSimple(50, 50, PT_WIRE);
	sim->parts[i].ctype = 1;
	sim->BeginFrame();
	EXPECT_EQ(sim->parts[i].tmp, 1);
}

TEST_F(FrameStep, PipePowerMarksBecomePendingTriggers)
{
	test::DefineElement(*sim, PT_PPIP, TYPE_SOLID);
	// The top three bits move down by three places and join the bits already there: 0x40000001
	// becomes 0x08000001. With no top bits set, 0x1C000000 stays as it is, and lower bits are kept
	// in each case.
	const std::array<std::array<uint32_t, 2>, 5> cases = {{{0x40000001u, 0x08000001u}, {0xE0000000u, 0x1C000000u},
		{0x1C000000u, 0x1C000000u}, {0x24000000u, 0x04000000u}, {0xFFFFFFFFu, 0x1FFFFFFFu}}};
	std::vector<int> pipes;
	for (size_t n = 0; n < cases.size(); n++)
	{
		int i = sim->CreatePartSimple(50 + int(n), 50, PT_PPIP);
		sim->parts[i].tmp = int32_t(cases[n][0]);
		pipes.push_back(i);
	}
	// The pass runs only while this flag is set and clears it afterwards.
	sim->powerStateChanged = 1;
	sim->BeginFrame();
	for (size_t n = 0; n < cases.size(); n++)
	{
		EXPECT_EQ(uint32_t(sim->parts[pipes[n]].tmp), cases[n][1]) << std::hex << cases[n][0];
	}
	EXPECT_EQ(sim->powerStateChanged, 0);

	sim->parts[pipes[0]].tmp = int32_t(0x40000000u);
	sim->BeginFrame();
	EXPECT_EQ(uint32_t(sim->parts[pipes[0]].tmp), 0x40000000u) << "no pass while the flag is clear";
}

TEST_F(FrameStep, LifePassRunsEveryGspeedFramesWhileLifeExists)
{
	test::DefineElement(*sim, PT_LIFE, TYPE_SOLID);
	sim->gspeed = 3;
	sim->BeginFrame();
	EXPECT_EQ(sim->lifeFrameCounter, 0) << "no LIFE particle: the counter stands still";

	sim->CreatePartSimple(100, 100, PT_LIFE);
	// With a gspeed of 3 the counter returns to 0 on every third frame.
	const int expected[] = {1, 2, 0};
	for (int counter : expected)
	{
		sim->BeginFrame();
		EXPECT_EQ(sim->lifeFrameCounter, counter);
	}
}

TEST_F(FrameStep, WirelessChannelsAdvanceWhileTheCountdownRuns)
{
	// Column 1 collects the state for the next frame and column 0 holds the current one. An
	// advance moves 1 into 0 and clears 1, so channel 100, with nothing waiting, falls to 0.
	sim->wireless[5][1] = 7;
	sim->wireless[100][0] = 3;
	sim->wirelessCountdown = 2;
	sim->BeginFrame();
	EXPECT_EQ(sim->wireless[5][0], 7);
	EXPECT_EQ(sim->wireless[5][1], 0);
	EXPECT_EQ(sim->wireless[100][0], 0);
	EXPECT_EQ(sim->wirelessCountdown, 1);

	sim->wireless[5][1] = 9;
	// With the countdown at 0 nothing moves: the 9 stays waiting and the 7 stays current.
	sim->wirelessCountdown = 0;
	sim->BeginFrame();
	EXPECT_EQ(sim->wireless[5][0], 7);
	EXPECT_EQ(sim->wireless[5][1], 9);
}

TEST_F(FrameStep, AbsentPlayersReappearAtTheirSpawnPoint)
{
	test::DefineElement(*sim, PT_STKM, TYPE_PART);
	test::DefineElement(*sim, PT_STKM2, TYPE_PART);
	// A spawn point lets its player onto its pixel.
	sim->can_move[PT_STKM][PLAIN] = 2;
	int spawn = sim->CreatePartSimple(100, 50, PLAIN);
	// The fractions tell cutting off from rounding: the player must appear at (100, 50), where
	// rounding would give (101, 51).
	sim->parts[spawn].x = 100.9f;
	sim->parts[spawn].y = 50.7f;
	int spawn2 = sim->CreatePartSimple(200, 60, PLAIN);
	sim->player.spawnIndex = spawn;
	sim->player2.spawnIndex = spawn2;
	// Already in the field, so no second particle may be made for this player.
	sim->player2.present = 1;

	sim->BeginFrame();

	EXPECT_EQ(test::CountElement(*sim, PT_STKM), 1);
	EXPECT_EQ(test::CountElement(*sim, PT_STKM2), 0);
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		if (sim->parts[i].type == PT_STKM)
		{
			EXPECT_EQ(sim->parts[i].x, 100.0f);
			EXPECT_EQ(sim->parts[i].y, 50.0f);
		}
	}
}

TEST_F(FrameStep, EndFrameClearsTheEmpTriggers)
{
	sim->empTriggerCount = 3;
	sim->empFlash = 9;
	sim->EndFrame();
	EXPECT_EQ(sim->empTriggerCount, 0);
	EXPECT_EQ(sim->empFlash, 9);
}

TEST_F(FrameStep, FinishDebugStepRunsTheRestOfTheOpenFrame)
{
	for (int i = 0; i < 10; i++)
	{
		test::PutParticle(*sim, i, COUNTER, 20.0f + i, 20.0f);
	}
	sim->BeginFrame();
	sim->framerender = 2;
	// Marks a frame that is open with slots 0 to 4 done, so finishing it updates slots 5 to 9
	// once.
	sim->debugNextParticle = 5;
	sim->empTriggerCount = 1;

	sim->FinishDebugStep();

	for (int i = 0; i < 10; i++)
	{
		EXPECT_EQ(sim->parts[i].tmp, i < 5 ? 0 : 1) << "slot " << i;
	}
	EXPECT_EQ(sim->debugNextParticle, 0);
	EXPECT_EQ(sim->empTriggerCount, 0);
	EXPECT_EQ(sim->framerender, 1);

	// The first call reset debugNextParticle to 0, which means that no frame is open, so this one
	// must not use up another step.
	sim->FinishDebugStep();
	EXPECT_EQ(sim->parts[9].tmp, 1) << "no frame open: nothing runs";
	EXPECT_EQ(sim->framerender, 1);
}

// Draws from the generator, keeps moving, and now and then makes or removes a particle, so that the order of
// updates matters.
int RestlessUpdate(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	RandomGenerator& random = RandomGenerator::Instance();
	parts[i].vx = float(random.Between(-2, 2));
	parts[i].vy = float(random.Between(-1, 2));
	parts[i].tmp += 1;
	if (random.Chance(1, 20))
	{
		sim->CreatePartSimple(x + random.Between(-3, 3), y - 3, SPAWNER);
	}
	if (random.Chance(1, 40))
	{
		sim->KillPart(i);
		// Returns at once with 1 because the slot no longer holds this particle. The kill also
		// skips the roll below, so a different order of updates soon changes the whole random
		// sequence.
		return 1;
	}
	sim->empTriggerCount += random.Chance(1, 50);
	return 0;
}

class PartialFrames : public FrameStep
{
protected:
	void SetUp() override
	{
		FrameStep::SetUp();
		Define(*sim);
		// The base fixture prepares just the first simulation, so the second gets its elements,
		// COUNTER included, from Define.
		Define(*other);
	}

	static void Define(Simulation& target)
	{
		Element& spawner = test::DefineElement(target, SPAWNER, TYPE_PART);
		spawner.Update = &RestlessUpdate;
		spawner.Diffusion = 0.5f;
		spawner.Falldown = 1;
		spawner.Gravity = 0.1f;
		test::DefineElement(target, COUNTER, TYPE_SOLID).Update = &CountUpdate;
	}

	static void Populate(Simulation& target)
	{
		for (int n = 0; n < 120; n++)
		{
			// The positions follow from n alone, so both simulations start alike. They repeat only
			// after 300 steps, which gives the 120 particles distinct pixels; every third is a
			// COUNTER.
			target.CreatePartSimple(100 + (n * 7) % 60, 100 + (n * 13) % 50, n % 3 ? SPAWNER : COUNTER);
		}
	}

	// The particle debugger's protocol: the frame start with framerender 1, then one range per tick.
	static void StepInPieces(Simulation& target, int piece)
	{
		target.framerender = 1;
		target.BeginFrame();
		// The step is used up here, so the BeginFrame calls between pieces behave as paused ticks
		// and do not start another frame.
		target.framerender = 0;
		int start = 0;
		while (true)
		{
			if (start > 0)
			{
				target.BeginFrame();
			}
			// The end is included: pieces of 7 cover slots 0 to 6, then 7 to 13.
			int end = start + piece - 1;
			target.UpdateParticles(start, end);
			// Read again after each piece, because the updates can make particles in higher slots.
			if (end >= target.lastParticleIndex)
			{
				target.EndFrame();
				target.debugNextParticle = 0;
				return;
			}
			start = end + 1;
			// Set before the next BeginFrame, so that the simulation knows a frame is still open.
			target.debugNextParticle = start;
		}
	}

	void ExpectSameState()
	{
		EXPECT_TRUE(test::SameParticles(*sim, *other));
		EXPECT_EQ(std::memcmp(&sim->pmap[0][0], &other->pmap[0][0], sizeof(uint32_t) * XRES * YRES), 0);
		EXPECT_EQ(sim->lastParticleIndex, other->lastParticleIndex);
		EXPECT_EQ(sim->firstFreeParticle, other->firstFreeParticle);
		EXPECT_EQ(sim->empTriggerCount, other->empTriggerCount);
	}

	std::unique_ptr<Simulation> other = test::MakeSimulation();
};

TEST_F(PartialFrames, PiecesEqualWholeFrames)
{
	Populate(*sim);
	Populate(*other);
	// Without the pause, each BeginFrame between pieces would run a full frame start.
	other->paused = 1;
	for (int frame = 0; frame < 6; frame++)
	{
		RandomGenerator::Instance().Seed(100 + frame);
		test::Tick(*sim);
		// Keeping the generator's state shows whether the pieces drew exactly as many numbers as
		// the whole frame, even where the particles happen to match.
		RandomGenerator whole = RandomGenerator::Instance();
		RandomGenerator::Instance().Seed(100 + frame);
		StepInPieces(*other, 7);
		EXPECT_EQ(RandomGenerator::Instance(), whole) << "frame " << frame;
		ExpectSameState();
	}
	// Guards against an empty comparison: some moving particles must still exist after six frames.
	EXPECT_GT(test::CountElement(*sim, SPAWNER), 0);
}

TEST_F(PartialFrames, FinishingAnOpenFrameEqualsAWholeFrame)
{
	Populate(*sim);
	Populate(*other);
	RandomGenerator::Instance().Seed(5);
	test::Tick(*sim);

	RandomGenerator::Instance().Seed(5);
	other->paused = 1;
	other->framerender = 1;
	other->BeginFrame();
	other->framerender = 0;
	// Slots 0 to 30 are updated here; FinishDebugStep takes over at slot 31 and closes the frame.
	other->UpdateParticles(0, 30);
	other->debugNextParticle = 31;
	other->BeginFrame();
	other->FinishDebugStep();

	ExpectSameState();
	EXPECT_EQ(other->debugNextParticle, 0);
}
}
