// Tests of the singularity: its record, its life, the pull on the air, swallowing and merging, the pop's
// spray, and pops with few free particle slots left.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "ChainTestSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/SING.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
// Maps are indexed by cell and row first, so tests reach this particle's pressure as
// pressureMap[CY][CX].
constexpr int CX = X / CELL;
constexpr int CY = Y / CELL;
// An unused element slot for the particles that fill the field.
constexpr int FILLER = 300;

TEST(SingularityRecord, MatchesTheDefinitionBlock)
{
	support::ExpectRecords({
		{ PT_SING, &Element::Element_SING, "DEFAULT_PT_SING", "SING",
			"Singularity. Creates huge amounts of negative pressure and destroys everything.", 0x242424, SC_NUCLEAR, 1, 1,
			TYPE_PART | PROP_LIFE_DEC, 0.7f, 0.36f, 0.96f, 0.8f, 0.1f, 0.12f, 1.0f, 0.0f, -0.001f, 1, 0, 0, 0, 0,
			0x3FFFFFFF, 86, 70, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_SING::update,
			&Element::defaultGraphics, &Element_SING::create, 295.15f, 0, 0 },
	});
}

// Stand-ins for the sprayed elements, which are not built here.
class Singularity : public testing::Test
{
protected:
	void SetUp() override
	{
		// The pop can only create elements that are registered, so photons, neutrons and metal are
		// defined before a test body runs.
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_NEUT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_METL, TYPE_SOLID | PROP_CONDUCTS, 100);
	}

	// Creating a singularity already draws a random life, and this helper then overwrites it.
	// Tests that replay random numbers must therefore place their particles first and seed the
	// generator afterwards. A life of 0 makes the next update a pop, whose strength is tmp.
	int PlaceSingularity(int x, int y, int life, int tmp = 0)
	{
		int i = support::Place(*sim, PT_SING, x, y);
		sim->parts[i].life = life;
		sim->parts[i].tmp = tmp;
		return i;
	}

	// Counts over the whole field, so a test that uses it must start with no photons, neutrons or
	// electrons of its own.
	int Sprayed() const
	{
		return support::CountOf(*sim, PT_PHOT) + support::CountOf(*sim, PT_NEUT) + support::CountOf(*sim, PT_ELEC);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Singularity, NewSingularityLivesFrom60To109Frames)
{
	// The returned copy starts in the same state as the shared generator, so repeating the draw on
	// it predicts the life that creation picks.
	RandomGenerator replay = support::SeedInstance(5);
	int i = support::Place(*sim, PT_SING, X, Y);
	EXPECT_EQ(sim->parts[i].life, replay.Between(60, 109));
}

TEST_F(Singularity, PullsSevenCellsTowardsMinusItsLife)
{
	int i = PlaceSingularity(X, Y, 50);
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			// The block of five by five cells is wider than the reach of the pull, so cells that
			// must stay untouched can be checked too.
			sim->pressureMap[CY + dy][CX + dx] = -60.0f;
		}
	}
	// One cell of the own column starts above the target of -50. That column is only ever raised:
	// -60 becomes -59, while 10 stays 10.
	sim->pressureMap[CY - 1][CX] = 10.0f;
	support::RunUpdate(*sim, i);
	// Above the target the own column stays; the cells beside it fall towards -50 all the same.
	EXPECT_EQ(sim->pressureMap[CY][CX], -60.0f + 0.1f * (-50.0f + 60.0f));
	EXPECT_EQ(sim->pressureMap[CY + 1][CX], -60.0f + 0.1f * (-50.0f + 60.0f));
	EXPECT_EQ(sim->pressureMap[CY - 1][CX], 10.0f);
	// These four and the three cells of the own column make up the seven. The pull skips the other
	// two corners.
	for (auto [dx, dy] : {std::pair{1, 0}, {1, 1}, {-1, 0}, {-1, -1}})
	{
		EXPECT_EQ(sim->pressureMap[CY + dy][CX + dx], -60.0f + 0.1f * (-50.0f + 60.0f));
	}
	// A side column is moved in both directions: from 10 it goes a tenth of the way to -50, which
	// gives 4.
	sim->pressureMap[CY + 1][CX + 1] = 10.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->pressureMap[CY + 1][CX + 1], 10.0f + 0.1f * (-50.0f - 10.0f));
	// After two updates the two skipped corners and a cell two columns away still hold their first
	// value.
	for (auto [dx, dy] : {std::pair{1, -1}, {-1, 1}, {2, 0}})
	{
		EXPECT_EQ(sim->pressureMap[CY + dy][CX + dx], -60.0f);
	}
}

struct SwallowCase
{
	const char* name;
	// neighbourLife is used only where the neighbour is a singularity; a metal neighbour keeps the
	// life it was created with.
	int life, neighbourLife;
	bool neighbourIsSingularity;
	// An ordinary swallow adds 3 to life and 1 to tmp. A merge adds the other's life, and here
	// leaves tmp at 0 because both start with 0.
	int expectedLife, expectedTmp;
	bool swallowed;
};

// Life may not pass 255: 253 + 3 = 256 and 200 + 100 = 300 are refused, while 100 + 100 = 200 is
// accepted. The neighbour with life 10 yields 103 and not 110, which shows that it took the
// particle path.
const SwallowCase SWALLOW_CASES[] = {
	{ "ordinary particle adds three", 100, 0, false, 103, 1, true },
	{ "young singularity is swallowed like a particle", 100, 10, true, 103, 1, true },
	{ "two singularities merge", 100, 100, true, 200, 0, true },
	{ "merging above 255 is refused", 200, 100, true, 200, 0, false },
	{ "a full singularity takes nothing", 253, 0, false, 253, 0, false },
};

TEST_F(Singularity, SwallowsAndMergesByLife)
{
	for (const SwallowCase& row : SWALLOW_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = PlaceSingularity(X, Y, row.life);
		int n = row.neighbourIsSingularity ? PlaceSingularity(X, Y + 1, row.neighbourLife)
										   : support::Place(*sim, PT_METL, X, Y + 1);
		sim->parts[n].temp = 1000.0f;
		// The first draw lets the singularity act on its neighbour. The second must fail, or a
		// refused particle could be turned into a new singularity and spoil the rows that expect
		// no change.
		test::random::UseGeneratorWhere([](RandomGenerator& random) {
			return random.Chance(1, 3) && !random.Chance(1, 1000);
		});
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].life, row.expectedLife);
		EXPECT_EQ(sim->parts[i].tmp, row.expectedTmp);
		EXPECT_EQ(sim->parts[n].type == 0, row.swallowed);
		// Swallowing adds the neighbour's temperature to its own: 295.15 + 1000 = 1295.15. A
		// refused neighbour passes on no heat.
		EXPECT_EQ(sim->parts[i].temp, row.swallowed ? 1295.15f : 295.15f);
	}
}

TEST_F(Singularity, FullSingularityMaySeedANewOne)
{
	// At 253 another swallow would exceed 255, and this refusal is what leads to the rare 1 in
	// 1000 draw.
	int i = PlaceSingularity(X, Y, 253);
	int n = support::Place(*sim, PT_METL, X - 1, Y);
	RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 3) && random.Chance(1, 1000);
	});
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[n].type, PT_SING);
	replay.Chance(1, 3);
	replay.Chance(1, 1000);
	// The range is drawn twice for the new singularity and the second value is the one that stays,
	// so the first is thrown away here.
	replay.Between(60, 109);
	EXPECT_EQ(sim->parts[n].life, replay.Between(60, 109));
	EXPECT_EQ(sim->parts[i].life, 253);
}

TEST_F(Singularity, NeverSwallowsDiamond)
{
	int i = PlaceSingularity(X, Y, 100);
	int n = support::Place(*sim, PT_DMND, X + 1, Y);
	// The condition accepts any state; the call is used to get a copy of the generator as it
	// stands before the update.
	RandomGenerator before = test::random::UseGeneratorWhere([](RandomGenerator&) { return true; });
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[n].type, PT_DMND);
	// An unchanged generator proves that diamond is ruled out before the first chance is drawn, so
	// the result doesn't rest on luck.
	EXPECT_EQ(RandomGenerator::Instance(), before);
}

TEST_F(Singularity, SwallowedHeatIsClampedTo9999K)
{
	int i = PlaceSingularity(X, Y, 100);
	for (int dy = -1; dy <= 1; dy++)
	{
		// Three neighbours at 5000 K would bring the sum to 15295.15 K, well past the limit.
		sim->parts[support::Place(*sim, PT_METL, X + 1, Y + dy)].temp = 5000.0f;
	}
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 3) && random.Chance(1, 3) && random.Chance(1, 3);
	});
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].tmp, 3);
	EXPECT_EQ(sim->parts[i].temp, 9999.0f);
}

struct PopCase
{
	// The spray count is the disc's area rounded down: tmp 16 gives radius 2 and 12 particles. The
	// radius is squared, so -64 sprays as many as 64. For 256 the radius would be 32 with 3216
	// particles, but the count stays at the 3019 of radius 31.
	int tmp, spray;
};

// The disc of tmp / 8 (rounded down) as radius.
const PopCase POP_CASES[] = {
	{ 0, 0 }, { 7, 0 }, { 8, 3 }, { 16, 12 }, { 64, 201 }, { -64, 201 }, { 255, 3019 }, { 256, 3019 },
};

TEST_F(Singularity, PopsIntoASprayAsLargeAsADisc)
{
	for (const PopCase& row : POP_CASES)
	{
		SCOPED_TRACE(row.tmp);
		sim->ClearSim();
		int i = PlaceSingularity(X, Y, 0, row.tmp);
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		EXPECT_EQ(sim->parts[i].type == PT_SING, false);
		EXPECT_EQ(Sprayed(), row.spray);
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				// The nine cells around the pop end at exactly tmp with its sign. The limit on the
				// spray doesn't apply here: 256 gives a pressure of 256.
				EXPECT_EQ(sim->pressureMap[CY + dy][CX + dx], float(row.tmp));
			}
		}
	}
}

TEST_F(Singularity, SprayedParticlesAreHotAndFlyOut)
{
	// A tmp of 8 sprays three particles, which is few enough to replay draw by draw.
	int i = PlaceSingularity(X, Y, 0, 8);
	RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator&) { return true; });
	support::RunUpdate(*sim, i);
	constexpr int SPRAYED[3] = { PT_PHOT, PT_NEUT, PT_ELEC };
	for (int k = 0; k < 3; k++)
	{
		SCOPED_TRACE(k);
		// The replay must keep the order type, life, angle, speed. One draw too many or too few
		// would shift the values of the particles that follow.
		int t = SPRAYED[replay() % 3];
		if (t == PT_ELEC)
		{
			replay.Between(0, 359); // the electron's direction, drawn as it is created
		}
		int life = replay.Between(0, 299);
		float turn = replay.Uniform01();
		// The sum is made in float, the product in double, and the result is cut back to float.
		// The velocities are compared for exact equality, so the same roundings are needed.
		float angle = float(double(turn + turn) * std::numbers::pi);
		float speed = 5.0f * replay.Uniform01();
		int found = -1;
		// Particles are matched by their values, so the test needs no knowledge of which slots the
		// spray took. lastParticleIndex is itself a slot to search.
		for (int slot = 0; slot <= sim->lastParticleIndex; slot++)
		{
			const Particle& p = sim->parts[slot];
			if (p.type == t && p.life == life && p.vx == std::cos(angle) * speed)
			{
				found = slot;
			}
		}
		ASSERT_GE(found, 0);
		EXPECT_EQ(sim->parts[found].vy, std::sin(angle) * speed);
		EXPECT_EQ(sim->parts[found].temp, 4999.0f);
		EXPECT_EQ(sim->parts[found].x, float(X));
	}
}

// The field holds as many particles as it has slots but for a few: the pop's spray takes them and stops.
TEST_F(Singularity, PopWithFewFreeSlotsFillsThemAndStops)
{
	// Far below the 3019 particles that a tmp of 255 asks for, so the spray must run out of slots.
	constexpr int FREE_SLOTS = 20;
	test::DefineElement(*sim, FILLER, TYPE_ENERGY, -1);
	int live = 0;
	for (int y = 4; y < YRES - 4; y++)
	{
		for (int x = 4; x < XRES - 4; x++)
		{
			// The singularity's pixel is left out. The comparison adds 1 for a particle that was
			// created and 0 for a failure.
			live += (x != X || y != Y) && sim->CreatePart(-1, x, y, PT_DMND) >= 0;
		}
	}
	int i = PlaceSingularity(X, Y, 0, 255);
	live++;
	for (int k = 0; live < MAX_PARTICLES - FREE_SLOTS; k++)
	{
		// The fillers go onto pixels where diamonds were placed, since the pixels alone may not
		// use up the slots. k runs along a row and then moves to the next.
		live += sim->CreatePart(-3, 4 + k % (XRES - 8), 4 + k / (XRES - 8), FILLER) >= 0;
	}
	support::SeedInstance(9);
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(Sprayed(), FREE_SLOTS);
	// The singularity gives up its slot after the spray has taken the others, so that slot is the
	// one left at the head of the free list.
	EXPECT_EQ(sim->firstFreeParticle, i);
	std::vector<int> offList;
	EXPECT_EQ(test::chain::CheckParticleTable(*sim, offList), "");
	// The spray flies on through a full field; a new singularity pops into the last free slot.
	PlaceSingularity(X, Y, 2, 255);
	// The life of 2 runs down one per frame, so the pop comes in the second frame.
	EXPECT_EQ(test::chain::RunChain(*sim, 5, [&] { return support::CountOf(*sim, PT_SING) == 0; }), 2);
}
}
