// Tests of the move matrix and of the move classification at move time.
#include <gtest/gtest.h>

#include "MovementTestSupport.h"
#include "SimulationTestSupport.h"
#include "simulation/WallType.h"

namespace
{
using movement_test::Record;

// Weights and kinds of the elements these tests move, as their definitions give them.
constexpr Record RECORDS[] = {
	{PT_NONE, 0, 100},
	{PT_DUST, TYPE_PART, 85},
	{PT_WATR, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPASS, 30},
	{PT_OIL, TYPE_LIQUID | PROP_NEUTPASS, 20},
	{PT_STNE, TYPE_PART, 90},
	{PT_PHOT, TYPE_ENERGY, -1},
	{PT_NEUT, TYPE_ENERGY, -1},
	{PT_METL, TYPE_SOLID | PROP_CONDUCTS, 100},
	{PT_GLAS, TYPE_SOLID | PROP_NEUTPASS, 100},
	{PT_STKM, PROP_NOCTYPEDRAW, 50},
	{PT_CNCT, TYPE_PART, 55},
	{PT_GEL, TYPE_LIQUID, 35},
	{PT_TTAN, TYPE_SOLID, 100},
	{PT_EMBR, TYPE_PART, 30},
	{PT_PROT, TYPE_ENERGY, -1},
	{PT_DMND, TYPE_SOLID, 100},
	{PT_DEST, TYPE_PART, 101},
	{PT_TRON, TYPE_SOLID, 100},
	{PT_SWCH, TYPE_SOLID, 100},
	{PT_VOID, TYPE_SOLID, 100},
	{PT_PVOD, TYPE_SOLID, 100},
	{PT_INVIS, TYPE_SOLID, 100},
	{PT_LCRY, TYPE_SOLID, 100},
	{PT_GPMP, TYPE_SOLID, 100},
	{PT_SPRK, TYPE_SOLID, 100},
};

// Every test starts with its own simulation. The elements have to be defined before InitCanMove
// runs, because the matrix is worked out from their weights and kinds. Tests then either read
// can_move directly or place particles and ask EvalMove, which settles the pairs the matrix leaves
// open as 3.
class MovementRules : public testing::Test
{
protected:
	void SetUp() override
	{
		movement_test::DefineRecords(*sim, RECORDS);
		sim->InitCanMove();
	}

	int Place(int t, int x, int y)
	{
		int i = sim->CreatePart(-3, x, y, t);
		EXPECT_GE(i, 0);
		return i;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(MovementRules, MatrixPairsOfTheDefinedElements)
{
	struct Case
	{
		int moving, inTheWay, expected;
	};
	// Weight settles the plain pairs: WATR at 30 sinks into OIL at 20, and the reverse is 0. Other
	// rows pin exceptions to it: DUST at 85 outweighs CNCT at 55 yet gets 0, and DEST at 101
	// enters METL but not DMND, though both weigh 100.
	const Case cases[] = {
		{PT_WATR, PT_OIL, 1},
		{PT_OIL, PT_WATR, 0},
		{PT_STNE, PT_WATR, 1},
		{PT_DUST, 0, 1},
		{PT_NONE, PT_DUST, 0},
		{PT_NONE, 0, 0},
		{PT_SPRK, 0, 0},
		{PT_SPRK, PT_WATR, 0},
		{PT_SPRK, PT_BHOL, 1},
		{PT_SPRK, PT_NBHL, 1},
		{PT_SPRK, PT_VOID, 3},
		{PT_SPRK, PT_PVOD, 3},
		{PT_SPRK, PT_INVIS, 3},
		{PT_PHOT, PT_GLAS, 2},
		{PT_PHOT, PT_METL, 0},
		{PT_PHOT, 0, 1},
		{PT_PHOT, PT_PHOT, 2},
		{PT_NEUT, PT_WATR, 2},
		{PT_NEUT, PT_METL, 0},
		{PT_STKM, PT_WATR, 2},
		{PT_STKM, PT_DUST, 0},
		{PT_STKM, 0, 2},
		{PT_STKM, PT_PRTO, 2},
		{PT_DUST, PT_STKM, 0},
		{PT_DEST, PT_STKM, 0},
		{PT_DUST, PT_CNCT, 0},
		{PT_TTAN, PT_GEL, 0},
		{PT_PROT, PT_METL, 2},
		{PT_PROT, PT_DMND, 0},
		{PT_PROT, PT_VOID, 3},
		{PT_DEST, PT_DMND, 0},
		{PT_DEST, PT_METL, 1},
		{PT_TRON, PT_SWCH, 3},
		{PT_PHOT, PT_LCRY, 3},
		{PT_PHOT, PT_GPMP, 3},
		{PT_NEUT, PT_INVIS, 2},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(sim->can_move[c.moving][c.inTheWay], c.expected) << c.moving << " into " << c.inTheWay;
	}
}

// EMBR weighs 30, so by weight alone it would enter OIL at 20. Walking the whole row shows that
// such pairs are closed too.
TEST_F(MovementRules, EmberRowIsClosedExceptForItsFixedColumns)
{
	for (int r = 0; r < PT_NUM; r++)
	{
		int expected = 0;
		if (r == 0 || r == PT_BHOL)
		{
			expected = 1;
		}
		else if (r == PT_VOID || r == PT_PVOD || r == PT_INVIS)
		{
			expected = 3;
		}
		else if (r == PT_EMBR)
		{
			expected = 2;
		}
		EXPECT_EQ(sim->can_move[PT_EMBR][r], expected) << "EMBR into " << r;
	}
}

// Protons and gravitons pass every element outside their stop list, embers and figures included.
TEST_F(MovementRules, OnlyProtonsAndGravitonsEnterEmbersAndFigures)
{
	for (int t = 0; t < PT_NUM; t++)
	{
		for (int r : {PT_EMBR, PT_STKM, PT_STKM2, PT_FIGH})
		{
			// Weight does not help here either: DUST at 85 is heavier than EMBR at 30 and STKM at
			// 50, and both pairs are still 0.
			int expected = (t == PT_PROT || t == PT_GRVT) ? 2 : 0;
			if (t == PT_EMBR && r == PT_EMBR)
			{
				expected = 2;
			}
			EXPECT_EQ(sim->can_move[t][r], expected) << t << " into " << r;
		}
	}
}

TEST_F(MovementRules, ClassThreeOnlyWhereTheOccupantsStateDecides)
{
	for (int t = 0; t < PT_NUM; t++)
	{
		for (int r = 0; r < PT_NUM; r++)
		{
			// Row 0 never holds a 3, hence t >= 1. INVIS leaves out the four energy types listed,
			// whose entry does not depend on pressure; NEUT into INVIS, for instance, is a fixed
			// 2.
			bool expected = t >= 1 &&
				(r == PT_VOID || r == PT_PVOD ||
					(r == PT_INVIS && t != PT_NEUT && t != PT_PHOT && t != PT_PROT && t != PT_GRVT) ||
					(t == PT_PHOT && (r == PT_LCRY || r == PT_GPMP)) || (t == PT_TRON && r == PT_SWCH));
			// ASSERT ends the test at the first wrong pair, so one broken rule does not print a
			// failure for a whole row or column.
			ASSERT_EQ(sim->can_move[t][r] == 3, expected) << t << " into " << r;
		}
	}
}

TEST_F(MovementRules, EvalMoveOutsideTheFieldIsBlockedAndLeavesTheOccupant)
{
	unsigned occupant = 12345;
	EXPECT_EQ(sim->EvalMove(PT_DUST, 612, 0, &occupant), 0);
	EXPECT_EQ(sim->EvalMove(PT_DUST, 0, -1, &occupant), 0);
	EXPECT_EQ(occupant, 12345u);
	// The position is valid this time and only the type is out of range, so the occupant is
	// written, as 0 for the empty pixel, before the move is refused.
	EXPECT_EQ(sim->EvalMove(PT_NUM, 10, 10, &occupant), 0);
	EXPECT_EQ(occupant, 0u);
}

TEST_F(MovementRules, EvalMoveReportsTheOccupantsCurrentElement)
{
	int water = Place(PT_WATR, 50, 50);
	// Only the particle's own type changes; the pmap entry made at placement still says WATR. The
	// expected occupant is therefore built from the index and the type held in parts.
	sim->parts[water].type = PT_OIL;
	unsigned occupant = 0;
	EXPECT_EQ(sim->EvalMove(PT_DUST, 50, 50, &occupant), 1);
	EXPECT_EQ(occupant, PmapEntry(water, PT_OIL));
	EXPECT_EQ(sim->EvalMove(PT_OIL, 50, 50, &occupant), 0) << "OIL into OIL is blocked by weight";
}

TEST_F(MovementRules, WallsOfTheCellDecideLast)
{
	// Wall maps are indexed by cell, y first, with four pixels to a cell: cell 20 covers pixels 80
	// to 83, cell 21 starts at 84 and cell 22 at 88.
	sim->wallMap[20][20] = WL_EHOLE;
	EXPECT_EQ(sim->EvalMove(PT_DUST, 80, 80), 2);
	EXPECT_EQ(sim->EvalMove(PT_METL, 80, 80), 1) << "solids are not held by an unpowered hole";
	sim->electricityMap[20][20] = 3;
	EXPECT_EQ(sim->EvalMove(PT_DUST, 80, 80), 1);
	sim->wallMap[21][21] = WL_WALL;
	EXPECT_EQ(sim->EvalMove(PT_DUST, 84, 84), 0);
	sim->wallMap[22][22] = WL_LIQD;
	EXPECT_EQ(sim->EvalMove(PT_WATR, 88, 88), 1);
	EXPECT_EQ(sim->EvalMove(PT_DUST, 88, 88), 0);
}

TEST_F(MovementRules, InvisibleWallOpensOnlyUnderPressure)
{
	int invisible = Place(PT_INVIS, 100, 100);
	struct Case
	{
		int tmp;
		float pressure;
		int expected;
	};
	// The pressure must exceed the threshold strictly and in either direction: with tmp 0, 4.5
	// opens the wall and 4.0 does not. A positive tmp replaces the 4, so with tmp 10 a pressure of
	// 5.0 is refused and 10.5 passes. A negative tmp falls back to 4.
	for (Case c : {Case{0, 4.5f, 2}, Case{0, -4.5f, 2}, Case{0, 4.0f, 0}, Case{0, 3.0f, 0}, Case{0, -4.0f, 0},
			 Case{10, 5.0f, 0}, Case{10, 10.5f, 2}, Case{10, -10.5f, 2}, Case{-3, 4.5f, 2}})
	{
		sim->parts[invisible].tmp = c.tmp;
		sim->pressureMap[25][25] = c.pressure;
		EXPECT_EQ(sim->EvalMove(PT_DUST, 100, 100), c.expected) << "tmp " << c.tmp << " pressure " << c.pressure;
	}
}

TEST_F(MovementRules, VoidFiltersByItsCtype)
{
	int hole = Place(PT_VOID, 100, 100);
	int powered = Place(PT_PVOD, 110, 100);
	struct Case
	{
		int ctype, tmp, moving, expected;
	};
	// A ctype of 0 lets DUST in, and a set ctype admits just that element. With tmp 1 the filter
	// is inverted, so WATR is refused and DUST enters; tmp 3 inverts it as well.
	for (Case c : {Case{0, 0, PT_DUST, 1}, Case{PT_WATR, 0, PT_WATR, 1}, Case{PT_WATR, 0, PT_DUST, 0},
			 Case{PT_WATR, 1, PT_WATR, 0}, Case{PT_WATR, 1, PT_DUST, 1}, Case{PT_WATR, 3, PT_DUST, 1}})
	{
		for (int i : {hole, powered})
		{
			sim->parts[i].ctype = c.ctype;
			sim->parts[i].tmp = c.tmp;
		}
		// The end of the previous round left life at 9, so it has to be raised again before the
		// filter can be compared with that of VOID.
		sim->parts[powered].life = 10;
		EXPECT_EQ(sim->EvalMove(c.moving, 100, 100), c.expected) << "VOID ctype " << c.ctype << " tmp " << c.tmp;
		EXPECT_EQ(sim->EvalMove(c.moving, 110, 100), c.expected) << "PVOD ctype " << c.ctype << " tmp " << c.tmp;
		sim->parts[powered].life = 9;
		EXPECT_EQ(sim->EvalMove(c.moving, 110, 100), 0) << "an unpowered PVOD is closed";
	}
}

TEST_F(MovementRules, PhotonsAndTronDependOnTheOccupantsLife)
{
	int crystal = Place(PT_LCRY, 100, 100);
	int pump = Place(PT_GPMP, 110, 100);
	int sw = Place(PT_SWCH, 120, 100);
	struct Case
	{
		int particle, x, moving, life, expected;
	};
	// Each pair of lives straddles a limit. LCRY opens to PHOT at 6 and closes at 5, SWCH opens to
	// TRON at 10 and closes at 9, while GPMP works the other way round, open at 9 and closed at
	// 10. DUST stays out of LCRY even at life 6, as that pair is not a 3 in the matrix.
	for (Case c : {Case{crystal, 100, PT_PHOT, 6, 2}, Case{crystal, 100, PT_PHOT, 5, 0},
			 Case{crystal, 100, PT_DUST, 6, 0}, Case{pump, 110, PT_PHOT, 9, 2}, Case{pump, 110, PT_PHOT, 10, 0},
			 Case{sw, 120, PT_TRON, 10, 2}, Case{sw, 120, PT_TRON, 9, 0}})
	{
		sim->parts[c.particle].life = c.life;
		EXPECT_EQ(sim->EvalMove(c.moving, c.x, 100), c.expected) << c.x << " life " << c.life;
	}
	// This cell covers x 120 to 123 and y 100 to 103, so it lies over the switch.
	sim->wallMap[25][30] = WL_WALL;
	sim->parts[sw].life = 10;
	EXPECT_EQ(sim->EvalMove(PT_TRON, 120, 100), 2) << "the switch answers before the wall is looked at";
}

TEST_F(MovementRules, IsBlockingAt)
{
	Place(PT_GLAS, 100, 100);
	Place(PT_METL, 101, 100);
	// BGLA is not among RECORDS, so it must be defined before one can be placed.
	test::DefineElement(*sim, PT_BGLA, TYPE_SOLID, 100);
	Place(PT_BGLA, 102, 100);
	EXPECT_TRUE(sim->IsBlockingAt(PT_DUST, 612, 10));
	EXPECT_TRUE(sim->IsBlockingAt(PT_DUST, 101, 100));
	EXPECT_FALSE(sim->IsBlockingAt(PT_DUST, 103, 100));
	// With -1 in place of an element the question changes: both kinds of glass block, METL does
	// not, and a position outside the field counts as open, whereas for DUST it is blocked.
	EXPECT_TRUE(sim->IsBlockingAt(-1, 100, 100));
	EXPECT_TRUE(sim->IsBlockingAt(-1, 102, 100));
	EXPECT_FALSE(sim->IsBlockingAt(-1, 101, 100));
	EXPECT_FALSE(sim->IsBlockingAt(-1, 612, 10));
}
}
