// Tests of the four shield levels: their records, growth around sparks, climbing, lifting neighbours and budding.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/SHLD1.h"

namespace
{
namespace support = test::element;

// Runs single updates of a shield at a fixed centre and checks its level, its life and the pixels
// around it. The level is the element type, SHLD1 to SHLD4, and life is a cooldown that is set to
// 7 on a climb. Growth, climbing and budding depend on random draws, so those cases install a
// generator chosen by a predicate that repeats the update's draws in the same order. Unwanted
// empty pixels are walled off with diamond, because an empty neighbour can itself cause a draw or
// new shield.
constexpr int X = 100;
constexpr int Y = 100;
constexpr int HIDDEN = 17;

// The four rows differ in the pressure above which the shield vanishes: 7, 15, 25 and 40 from the
// lowest level to the highest.
TEST(ShieldRecords, MatchTheDefinitionBlocks)
{
	support::ExpectRecords({
		{ PT_SHLD1, &Element::Element_SHLD1, "DEFAULT_PT_SHLD1", "SHLD", "Shield, spark it to grow.", 0xAAAAAA,
			SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_LIFE_DEC, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0,
			1, 0x3FFFFFFF, 100, 0, -257.0f, NT, 7.0f, PT_NONE, -1.0f, NT, 10000.0f, NT, &Element_SHLD1::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
		{ PT_SHLD2, &Element::Element_SHLD2, "DEFAULT_PT_SHLD2", "SHD2", "Shield lvl 2.", 0x777777, HIDDEN, 0, 1,
			TYPE_SOLID | PROP_LIFE_DEC, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF,
			100, 0, -257.0f, NT, 15.0f, PT_NONE, -1.0f, NT, 10000.0f, NT, &Element_SHLD2::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
		{ PT_SHLD3, &Element::Element_SHLD3, "DEFAULT_PT_SHLD3", "SHD3", "Shield lvl 3.", 0x444444, HIDDEN, 0, 1,
			TYPE_SOLID | PROP_LIFE_DEC, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF,
			100, 0, -257.0f, NT, 25.0f, PT_NONE, -1.0f, NT, 10000.0f, NT, &Element_SHLD3::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
		{ PT_SHLD4, &Element::Element_SHLD4, "DEFAULT_PT_SHLD4", "SHD4", "Shield lvl 4.", 0x212121, HIDDEN, 0, 1,
			TYPE_SOLID | PROP_LIFE_DEC, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF,
			100, 0, -257.0f, NT, 40.0f, PT_NONE, -1.0f, NT, 10000.0f, NT, &Element_SHLD4::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
	});
}

// SPRK is not built here: a conductor stand-in is turned into a SPRK stand-in in place.
class Shield : public testing::Test
{
protected:
	// Runs once per test, so these definitions have to outlast the ClearSim calls with which the
	// table-driven tests start each row.
	void SetUp() override
	{
		test::DefineElement(*sim, PT_METL, TYPE_SOLID | PROP_CONDUCTS, 100);
		test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100);
	}

	int PlaceShield(int t, int x, int y, int life)
	{
		int i = support::Place(*sim, t, x, y);
		sim->parts[i].life = life;
		return i;
	}

	int PlaceSpark(int x, int y)
	{
		int i = support::Place(*sim, PT_METL, x, y);
		sim->ChangePartType(i, x, y, PT_SPRK);
		return i;
	}

	// Walls every pixel of the 5 x 5 square around (X, Y) off but those listed, so only they can take new shield.
	void BlockAllBut(std::initializer_list<std::pair<int, int>> open)
	{
		for (int dx = -2; dx <= 2; dx++)
		{
			for (int dy = -2; dy <= 2; dy++)
			{
				bool isOpen = false;
				for (auto [ox, oy] : open)
				{
					isOpen = isOpen || (ox == dx && oy == dy);
				}
				// Occupied pixels are passed over, so shield, spark and neighbours must be placed
				// before this is called, or a wall would take their place.
				if (!isOpen && !sim->pmap[Y + dy][X + dx])
				{
					support::Place(*sim, PT_DMND, X + dx, Y + dy);
				}
			}
		}
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct SparkCase
{
	const char* name;
	// The climb has a chance of climbChance in climbDenominator, and climbs says which outcome the
	// generator must give. SHLD4 has nowhere to climb, so its chance is a filler that the
	// predicate never draws.
	int level, climbChance, climbDenominator;
	bool climbs;
	int expectedLevel, expectedNewLife;
};

const SparkCase SPARK_CASES[] = {
	{ "SHLD1 climbs", PT_SHLD1, 11, 40, true, PT_SHLD2, 0 },
	{ "SHLD1 stays", PT_SHLD1, 11, 40, false, PT_SHLD1, 0 },
	{ "SHLD2 climbs", PT_SHLD2, 1, 8, true, PT_SHLD3, 7 },
	{ "SHLD2 stays", PT_SHLD2, 1, 8, false, PT_SHLD2, 7 },
	{ "SHLD3 climbs", PT_SHLD3, 3, 500, true, PT_SHLD4, 7 },
	{ "SHLD3 stays", PT_SHLD3, 3, 500, false, PT_SHLD3, 7 },
	{ "SHLD4 is the top", PT_SHLD4, 0, 1, false, PT_SHLD4, 7 },
};

// The shield's cell is the centre; the spark two pixels to its right has empty pixels around it.
TEST_F(Shield, SparkGrowsShieldAroundItAndMayLiftTheLevel)
{
	for (const SparkCase& row : SPARK_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = PlaceShield(row.level, X, Y, 0);
		PlaceSpark(X + 1, Y);
		// (0, -1) is the one empty pixel touching the shield, and the three at dx = 2 touch just
		// the spark. The predicate counts on this: for the two upper levels it allows for a single
		// bud draw, which must fail, followed by the climb draw. Opening another pixel beside the
		// shield could add a draw and shift the climb onto a different number.
		BlockAllBut({ { 0, -1 }, { 2, -1 }, { 2, 0 }, { 2, 1 } });
		test::random::UseGeneratorWhere([&](RandomGenerator& random) {
			bool budding = row.level == PT_SHLD3 || row.level == PT_SHLD4;
			if (budding && random.Chance(1, row.level == PT_SHLD3 ? 2500 : 5500))
			{
				return false;
			}
			return row.level == PT_SHLD4 || random.Chance(row.climbChance, row.climbDenominator) == row.climbs;
		});
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].type, row.expectedLevel);
		EXPECT_EQ(sim->parts[i].life, row.climbs ? 7 : 0);
		for (auto [dx, dy] : { std::pair{ 2, -1 }, { 2, 0 }, { 2, 1 } })
		{
			const Particle& grown = sim->parts[PmapIndex(sim->pmap[Y + dy][X + dx])];
			EXPECT_EQ(grown.type, PT_SHLD1);
			EXPECT_EQ(grown.life, row.expectedNewLife);
		}
	}
}

TEST_F(Shield, ShieldInItsCooldownIgnoresSparks)
{
	// SHLD2 is left out because its cooldown has an effect of its own, tested separately below.
	for (int level : { PT_SHLD1, PT_SHLD3, PT_SHLD4 })
	{
		SCOPED_TRACE(level);
		sim->ClearSim();
		int i = PlaceShield(level, X, Y, 2);
		PlaceSpark(X + 1, Y);
		BlockAllBut({ { 2, 0 } });
		RandomGenerator before = test::random::UseGeneratorWhere([](RandomGenerator&) { return true; });
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].type, level);
		EXPECT_EQ(sim->pmap[Y][X + 2] ? PmapType(sim->pmap[Y][X + 2]) : 0, 0);
		// An unchanged generator proves more than an unchanged shield: the update made no draw at
		// all, not merely an unlucky one.
		EXPECT_EQ(RandomGenerator::Instance(), before);
	}
}

TEST_F(Shield, FirstLevelBesideTheThirdClimbsWhateverItsLife)
{
	// Life 5 is inside the cooldown, in which a spark would be ignored; the third level alongside
	// still lifts this shield, with a chance of 2 in 5, and life goes up to 7.
	int i = PlaceShield(PT_SHLD1, X, Y, 5);
	PlaceShield(PT_SHLD3, X - 1, Y, 0);
	test::random::UseGeneratorWhere([](RandomGenerator& random) { return random.Chance(2, 5); });
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].type, PT_SHLD2);
	EXPECT_EQ(sim->parts[i].life, 7);
}

TEST_F(Shield, SecondLevelInItsCooldownFillsEveryEmptyNeighbour)
{
	// At life 6 all eight surrounding pixels receive SHLD1 with life 0, and no seed is needed. The
	// second half repeats it at life 0, where nothing is created, so the filling belongs to the
	// cooldown.
	int i = PlaceShield(PT_SHLD2, X, Y, 6);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(support::CountOf(*sim, PT_SHLD1), 8);
	for (int slot = 0; slot <= sim->lastParticleIndex; slot++)
	{
		if (sim->parts[slot].type == PT_SHLD1)
		{
			EXPECT_EQ(sim->parts[slot].life, 0);
		}
	}
	sim->ClearSim();
	i = PlaceShield(PT_SHLD2, X, Y, 0);
	support::RunUpdate(*sim, i);
	EXPECT_EQ(support::CountOf(*sim, PT_SHLD1), 0);
}

struct LiftCase
{
	// The life values 4 and 3 stand on either side of the limit: a lifter at 4 raises the shield
	// one level and sets its life to 7, while at 3 it leaves it untouched.
	int lifter, lifted, liftedTo, lifterLife;
	bool lifts;
};

const LiftCase LIFT_CASES[] = {
	{ PT_SHLD3, PT_SHLD1, PT_SHLD2, 4, true },
	{ PT_SHLD3, PT_SHLD1, PT_SHLD2, 3, false },
	{ PT_SHLD4, PT_SHLD2, PT_SHLD3, 4, true },
	{ PT_SHLD4, PT_SHLD2, PT_SHLD3, 3, false },
};

TEST_F(Shield, UpperLevelsInTheirCooldownLiftTheLevelBelow)
{
	for (const LiftCase& row : LIFT_CASES)
	{
		SCOPED_TRACE(row.lifter * 10 + row.lifterLife);
		sim->ClearSim();
		int i = PlaceShield(row.lifter, X, Y, row.lifterLife);
		int n = PlaceShield(row.lifted, X, Y + 1, 0);
		// With every other pixel filled there is no room for buds or new shield, so the neighbour
		// below is all the update can change.
		BlockAllBut({});
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[n].type, row.lifts ? row.liftedTo : row.lifted);
		EXPECT_EQ(sim->parts[n].life, row.lifts ? 7 : 0);
	}
}

// A bud needs an empty pixel beside the shield; the shield then drops to SHLD2, also from the top level.
TEST_F(Shield, UpperLevelsBudNewShieldAndDropToTheSecondLevel)
{
	for (auto [level, denominator] : { std::pair{ PT_SHLD3, 2500 }, { PT_SHLD4, 5500 } })
	{
		SCOPED_TRACE(level);
		sim->ClearSim();
		int i = PlaceShield(level, X, Y, 0);
		BlockAllBut({ { 1, 1 } });
		// A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
		// With one open pixel beside the shield, a single successful draw of 1 in 2500 or 1 in
		// 5500 settles the bud.
		int d = denominator;
		test::random::UseGeneratorWhere([d](RandomGenerator& random) { return random.Chance(1, d); });
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].type, PT_SHLD2);
		EXPECT_EQ(sim->parts[i].life, 0);
		// The bud starts in its cooldown with life 7, while the shield that made it falls to SHLD2
		// and keeps life 0.
		const Particle& bud = sim->parts[PmapIndex(sim->pmap[Y + 1][X + 1])];
		EXPECT_EQ(bud.type, PT_SHLD1);
		EXPECT_EQ(bud.life, 7);
	}
}
}
