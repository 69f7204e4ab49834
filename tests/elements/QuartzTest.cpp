// Tests of quartz and broken quartz: their records, shattering on pressure jumps, the life cut, absorbing salt
// water, growing crystals and sharing the growth store.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/PQRT.h"
#include "simulation/elements/QRTZ.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(QuartzRecords, MatchTheDefinitionBlocks)
{
	// Both rows name the same update and graphics functions, so a change to Element_QRTZ::update
	// reaches broken quartz too; creation alone differs.
	support::ExpectRecords({
		{ PT_QRTZ, &Element::Element_QRTZ, "DEFAULT_PT_QRTZ", "QRTZ",
			"Quartz, breakable mineral. Conducts but becomes brittle at lower temperatures.", 0xAADDDD, SC_SOLIDS, 1, 1,
			TYPE_SOLID | PROP_HOT_GLOW | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0,
			0, 0x3FFFFFFF, 100, 3, -257.0f, NT, 257.0f, NT, -1.0f, NT, 2573.15f, PT_LAVA, &Element_QRTZ::update,
			&Element_QRTZ::graphics, &Element_QRTZ::create, 295.15f, 0, 0 },
		{ PT_PQRT, &Element::Element_PQRT, "DEFAULT_PT_PQRT", "PQRT", "Vuzidoed quartz, broken form of QRTZ.", 0x88BBBB,
			SC_VUZIDOS, 1, 1, TYPE_PART | PROP_HOT_GLOW, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.27f, 1.0f, 0.0f, 0.0f, 1, 0, 0,
			0, 0, 0x3FFFFFFF, 90, 3, -257.0f, NT, 257.0f, NT, -1.0f, NT, 2573.15f, PT_LAVA, &Element_QRTZ::update,
			&Element_QRTZ::graphics, &Element_PQRT::create, 295.15f, 0, 0 },
	});
}

class Quartz : public testing::Test
{
protected:
	// Sets tmp and life after placing, so they replace whatever creation left there. In these
	// tests tmp is the growth store, with -1 marking a finished crystal, and life above 0 stands
	// for a quartz still sparked.
	int PlaceQuartz(int t, int x, int y, int tmp, int life = 0)
	{
		int i = support::Place(*sim, t, x, y);
		sim->parts[i].tmp = tmp;
		sim->parts[i].life = life;
		return i;
	}

	// Returns a reference so that tests can write the pressure as well as read it. Pixels of the
	// same cell share one value.
	float& Pressure(int x, int y)
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Quartz, CreationDrawsTheTintAndNotesThePressure)
{
	for (int t : { PT_QRTZ, PT_PQRT })
	{
		SCOPED_TRACE(t);
		Pressure(X, Y) = 3.5f;
		// Must come after nothing else has drawn and before Place, because creation takes the tint
		// from the first draw. The copy repeats that draw for the comparison.
		RandomGenerator replay = support::SeedInstance(4);
		int i = support::Place(*sim, t, X, Y);
		EXPECT_EQ(sim->parts[i].tmp2, replay.Between(0, 10));
		// Whole quartz starts with the pressure around it, so it does not see a jump in its first
		// update; broken quartz keeps 0.
		EXPECT_EQ(sim->parts[i].pavg1, t == PT_QRTZ ? 3.5f : 0.0f);
		sim->ClearSim();
	}
}

struct ShatterCase
{
	const char* name;
	float temp, before, now;
	bool shatters;
};

// The threshold is 0.05 of temp x 0.33333334, both in single precision, compared in double.
const ShatterCase SHATTER_CASES[] = {
	{ "exactly the threshold up", 300.0f, 0.0f, float(0.05 * double(300.0f * 0.33333334f)), false },
	{ "just over it up", 300.0f, 0.0f, 5.01f, true },
	{ "just over it down", 300.0f, 0.0f, -5.01f, true },
	{ "cold quartz breaks at any change", 0.0f, 1.0f, 1.001f, true },
	{ "steady pressure", 0.0f, 7.0f, 7.0f, false },
};

// At 300 K the threshold is 0.05 * 100 = 5, so a change of 5 holds and 5.01 breaks the quartz in
// either direction. At 0 K the threshold is 0 and a change of 0.001 is enough, though steady
// pressure still is not. The update also moves pavg1 into pavg0, reads the new pressure into pavg1
// and cuts life 9 to 5.
TEST_F(Quartz, ShattersOnAPressureJumpAgainstItsTemperature)
{
	for (const ShatterCase& row : SHATTER_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		// The store of -1 keeps growth and sharing out of this test.
		int i = PlaceQuartz(PT_QRTZ, X, Y, -1, 9);
		sim->parts[i].temp = row.temp;
		sim->parts[i].pavg1 = row.before;
		Pressure(X, Y) = row.now;
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].type, row.shatters ? PT_PQRT : PT_QRTZ);
		EXPECT_EQ(sim->parts[i].pavg0, row.before);
		EXPECT_EQ(sim->parts[i].pavg1, row.now);
		EXPECT_EQ(sim->parts[i].life, 5);
	}
}

// A jump of 200 is far above the threshold of about 4.9 at the starting 295.15 K, yet nothing
// happens. The pavg1 of 0 shows that broken quartz does not record the pressure at all.
TEST_F(Quartz, BrokenQuartzNeverShattersFurther)
{
	int i = PlaceQuartz(PT_PQRT, X, Y, -1, 3);
	Pressure(X, Y) = 200.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].type, PT_PQRT);
	EXPECT_EQ(sim->parts[i].pavg1, 0.0f);
	EXPECT_EQ(sim->parts[i].life, 3);
}

// Salt water raises the store by one, so 0 becomes 1 and -5 becomes -4, while -1 means finished
// and takes none. Life 3 holds growth back, which could otherwise spend the unit just gained.
TEST_F(Quartz, AbsorbsSaltWaterUnlessFinished)
{
	for (int tmp : { 0, -1, -5 })
	{
		SCOPED_TRACE(tmp);
		sim->ClearSim();
		int i = PlaceQuartz(PT_QRTZ, X, Y, tmp, 3);
		int salt = support::Place(*sim, PT_SLTW, X - 1, Y + 1);
		RandomGenerator before = test::random::UseGeneratorWhere([](RandomGenerator& random) {
			return random.Chance(1, 500);
		});
		support::RunUpdate(*sim, i);
		bool absorbs = tmp != -1;
		EXPECT_EQ(sim->parts[salt].type, absorbs ? 0 : PT_SLTW);
		EXPECT_EQ(sim->parts[i].tmp, absorbs ? tmp + 1 : tmp);
		// A finished quartz must not even draw for the salt water, so the generator still equals
		// the copy taken before the update.
		if (!absorbs)
		{
			EXPECT_EQ(RandomGenerator::Instance(), before);
		}
	}
}

// The growth draw's pixel (r mod 3, r >> 3 mod 3) must be free and its sharing offset not (0, 0).
bool GrowsAtFirstTrial(RandomGenerator& random, int dx, int dy, bool finishChild)
{
	// One draw serves both offsets: r mod 3 and (r >> 3) mod 3, less 1, place the crystal, and the
	// same with 5, less 2, picks the sharing neighbour. For example, r = 8 grows at (1, 0) and
	// shares with (1, -1).
	int r = random() % 1023;
	if ((r % 5 == 2 && (r >> 3) % 5 == 2) || r % 3 - 1 != dx || (r >> 3) % 3 - 1 != dy)
	{
		return false;
	}
	// Stands for the tint drawn when the crystal is created. Its value is dropped, but leaving it
	// out would shift the draw that decides whether the child is finished.
	random.Between(0, 10);
	return random.Chance(1, 2) == finishChild;
}

// Growth costs one unit, so the store goes from 3 to 2. The child starts at -1 when the draw
// finishes it and at 0 otherwise, and it takes over the parent's temperature and tint.
TEST_F(Quartz, RestingQuartzGrowsOneCrystalWithItsTemperatureAndTint)
{
	for (bool finishChild : { true, false })
	{
		SCOPED_TRACE(finishChild);
		sim->ClearSim();
		int i = PlaceQuartz(PT_PQRT, X, Y, 3);
		// Creation drew a random tint, so a known one is set for the child to inherit.
		sim->parts[i].tmp2 = 0;
		sim->parts[i].temp = 400.0f;
		test::random::UseGeneratorWhere(
			[&](RandomGenerator& random) { return GrowsAtFirstTrial(random, 1, 0, finishChild); });
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(support::CountOf(*sim, PT_QRTZ), 2) << "the new crystal, and the broken quartz grown whole again";
		const Particle& crystal = sim->parts[PmapIndex(sim->pmap[Y][X + 1])];
		EXPECT_EQ(crystal.type, PT_QRTZ);
		EXPECT_EQ(crystal.temp, 400.0f);
		EXPECT_EQ(crystal.tmp2, 0);
		EXPECT_EQ(crystal.tmp, finishChild ? -1 : 0);
		EXPECT_EQ(sim->parts[i].tmp, 2);
	}
}

struct GrowthConditionCase
{
	const char* name;
	int tmp, life;
	float vx;
};

// Each row breaks one condition and meets the other two, so a failure points at the condition its
// name gives.
const GrowthConditionCase GROWTH_CONDITION_CASES[] = {
	{ "empty store", 0, 0, 0.0f },
	{ "still sparked", 4, 1, 0.0f },
	{ "moving", 4, 0, 0.45f },
};

TEST_F(Quartz, GrowsOnlyWithAStoreAtRestAndUnsparked)
{
	for (const GrowthConditionCase& row : GROWTH_CONDITION_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = PlaceQuartz(PT_QRTZ, X, Y, row.tmp, row.life);
		sim->parts[i].vx = row.vx;
		RandomGenerator before = support::SeedInstance(2);
		support::RunUpdate(*sim, i);
		EXPECT_EQ(support::CountOf(*sim, PT_QRTZ), 1);
		// An untouched generator shows that the conditions are tested before anything is drawn.
		EXPECT_EQ(RandomGenerator::Instance(), before);
	}
}

struct ShareCase
{
	int mine, theirs, element;
	int expectedMine, expectedTheirs;
};

// Half the difference moves over, rounded down but at least 1: 4 and 0 become 2 and 2, 4 and 1
// become 3 and 2, and 4 and 3 become 3 and 4. Equal stores, a finished neighbour and a neighbour
// of the other quartz type change nothing.
const ShareCase SHARE_CASES[] = {
	{ 4, 3, PT_QRTZ, 3, 4 },
	{ 4, 1, PT_QRTZ, 3, 2 },
	{ 4, 0, PT_QRTZ, 2, 2 },
	{ 4, 4, PT_QRTZ, 4, 4 },
	{ 4, -1, PT_QRTZ, 4, -1 },
	{ 4, 0, PT_PQRT, 4, 0 },
};

// Every pixel around is taken, so nothing grows; the first draw's sharing offset names the neighbour.
TEST_F(Quartz, SharesTheStoreWithAPoorerQuartzNeighbour)
{
	for (const ShareCase& row : SHARE_CASES)
	{
		SCOPED_TRACE(row.theirs * 10 + row.element);
		sim->ClearSim();
		int i = PlaceQuartz(PT_QRTZ, X, Y, row.mine);
		for (int dx = -2; dx <= 2; dx++)
		{
			for (int dy = -2; dy <= 2; dy++)
			{
				if (dx || dy)
				{
					support::Place(*sim, PT_DMND, X + dx, Y + dy);
				}
			}
		}
		// Takes one diamond away again to make room for the neighbour.
		sim->KillPart(PmapIndex(sim->pmap[Y - 2][X + 1]));
		int n = PlaceQuartz(row.element, X + 1, Y - 2, row.theirs);
		test::random::UseGeneratorWhere([](RandomGenerator& random) {
			int r = random() % 1023;
			// Picks sharing offset (1, -2), where the neighbour stands; r = 3 is one such draw.
			// Moving the neighbour means changing these two remainders as well.
			return r % 5 == 3 && (r >> 3) % 5 == 0;
		});
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].tmp, row.expectedMine);
		EXPECT_EQ(sim->parts[n].tmp, row.expectedTheirs);
	}
}
}
