// Tests of the movement stage of the particle loop: the trace, stick figures, elements without falldown,
// granular elements and the sideways spreads of liquids.
#include <cmath>
#include <vector>

#include "MovementTestSupport.h"
#include "simulation/WallType.h"

using namespace movement_test;

namespace
{
struct Offset
{
	int dx;
	int dy;
};

// An expected pixel relative to the start: (x + dx + rx * r, y + dy + ry * r) for the random side r.
struct ExpectedPixel
{
	int dx;
	int dy;
	int rx = 0;
	int ry = 0;
};

// Seeds whose first Between(0, 1) gives the side r = -1 and r = +1.
constexpr int BOTH_SIDES[] = {1, 2};

class Movement : public MovementFixture
{
protected:
	static constexpr int X = 100;
	static constexpr int Y = 100;

	void ExpectPixel(int i, ExpectedPixel expected, int r, const char* name)
	{
		EXPECT_EQ(PixelX(i), X + expected.dx + expected.rx * r) << name;
		EXPECT_EQ(PixelY(i), Y + expected.dy + expected.ry * r) << name;
		EXPECT_EQ(PmapType(sim->pmap[PixelY(i)][PixelX(i)]), sim->parts[i].type) << name;
	}
};

TEST_F(Movement, ZeroVelocityMovesNothingAndKeepsTheStagnantFlag)
{
	int i = Place(GRANULAR, X, Y);
	sim->parts[i].flags = FLAG_STAGNANT;
	Step(i, 8);
	EXPECT_EQ(sim->parts[i].x, float(X));
	EXPECT_EQ(sim->parts[i].y, float(Y));
	EXPECT_EQ(sim->parts[i].flags, FLAG_STAGNANT);
}

TEST_F(Movement, SlowVelocityGoesStraightToPositionPlusVelocity)
{
	int i = Place(GAS, X, Y, 1.5f, 0.5f);
	sim->parts[i].flags = FLAG_STAGNANT;
	Step(i, 8);
	EXPECT_EQ(sim->parts[i].x, 101.5f);
	EXPECT_EQ(sim->parts[i].y, 100.5f);
	EXPECT_EQ(sim->parts[i].flags & FLAG_STAGNANT, 0u);
	EXPECT_EQ(sim->pmap[101][102], PmapEntry(i, GAS));
	EXPECT_EQ(sim->pmap[Y][X], 0u);
}

// The trace stops at the border wall; the speed was cut to 10000 first, then halved by the glance.
TEST_F(Movement, HugeVelocityIsScaledDownBeforeTheTrace)
{
	sim->SetEdgeMode(1);
	int i = Place(GAS, 300, 200, 30000.0f, 0.0f);
	Step(i, 8);
	EXPECT_EQ(sim->parts[i].vx, 5000.0f);
	EXPECT_EQ(sim->parts[i].vy, 0.0f);
	EXPECT_EQ(sim->parts[i].x, 298.25f) << "the target mirrored in x, two pixels back";
	EXPECT_EQ(sim->parts[i].y, 200.25f);
}

TEST_F(Movement, FastGranularParticleStopsBeforeAWallAndTriesTheDiagonals)
{
	struct Case
	{
		const char* name;
		int startX;
		ExpectedPixel expected;
	};
	// From x 98 the first traced point (100) is walled: the free point is the start, and the diagonals
	// (99, 100 + r) then (99, 100 - r) are open. From x 97 the free point is 99; its diagonals lie in
	// the wall, and the last resort moves the particle to the free point.
	const Case cases[] = {
		{"wall two pixels ahead", 98, {-1, 0, 0, 1}},
		{"wall three pixels ahead", 97, {-1, 0}},
	};
	for (const Case& c : cases)
	{
		for (int seed : BOTH_SIDES)
		{
			sim->ClearSim();
			// Walls in the cells of x 100..103, y 96..103.
			sim->wallMap[(Y - 1) / CELL][100 / CELL] = WL_WALL;
			sim->wallMap[Y / CELL][100 / CELL] = WL_WALL;
			int r = NextSide(SeedGenerator(seed));
			int i = Place(GRANULAR, c.startX, Y, 5.0f, 0.0f);
			Step(i, 8);
			ExpectPixel(i, c.expected, r, c.name);
			EXPECT_EQ(sim->parts[i].vx, 2.5f) << c.name;
			EXPECT_EQ(sim->parts[i].flags & FLAG_STAGNANT, 0u) << c.name;
		}
	}
}

TEST_F(Movement, TraceFromAClosedEnergyHoleStaysInsideIt)
{
	struct Case
	{
		const char* name;
		int startX;
		float vx;
		int holeTimer;
		float expectedX;
	};
	// The hole is the cell of x 96..99. Closed, it keeps a particle that starts in it (the glance takes
	// it back to 96.25) and stops one from outside at its first pixel; powered, it is ordinary ground.
	const Case cases[] = {
		{"inside, closed", 98, 6.0f, 0, 96.25f},
		{"inside, powered", 98, 6.0f, 5, 104.0f},
		{"outside, closed", 90, 8.0f, 0, 96.0f},
		{"outside, powered", 90, 8.0f, 5, 98.0f},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->wallMap[Y / CELL][96 / CELL] = WL_EHOLE;
		sim->electricityMap[Y / CELL][96 / CELL] = uint8_t(c.holeTimer);
		int i = Place(GAS, c.startX, Y, c.vx, 0.0f);
		Step(i, 8);
		EXPECT_EQ(sim->parts[i].x, c.expectedX) << c.name;
	}
}

TEST_F(Movement, TracePassingADetectorElectrifiesIt)
{
	sim->wallMap[Y / CELL][96 / CELL] = WL_DTECT;
	int i = Place(GAS, 90, Y, 12.0f, 0.0f);
	Step(i, 8);
	EXPECT_EQ(sim->electricityMap[Y / CELL][96 / CELL], 16);
	EXPECT_EQ(sim->parts[i].x, 102.0f) << "the detector does not stop the particle";
}

// ---------------------------------------------------------------------------------------------------------
// Elements without falldown glance off: the target mirrored in x, then in y.

TEST_F(Movement, ElementsWithoutFalldownGlanceOff)
{
	struct Case
	{
		const char* name;
		std::vector<Offset> blocked;
		float expectedX, expectedY, expectedVx, expectedVy;
	};
	const Case cases[] = {
		{"free", {}, 101.0f, 101.0f, 1.0f, 1.0f},
		{"mirrored in x", {{1, 1}}, 99.25f, 101.25f, 0.5f, 1.0f},
		{"mirrored in y", {{1, 1}, {-1, 1}}, 101.25f, 99.25f, 1.0f, 0.5f},
		{"no way", {{1, 1}, {-1, 1}, {1, -1}}, 100.0f, 100.0f, 0.5f, 0.5f},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		for (Offset offset : c.blocked)
		{
			Place(BLOCKER, X + offset.dx, Y + offset.dy);
		}
		int i = Place(GAS, X, Y, 1.0f, 1.0f);
		Step(i, 8);
		EXPECT_EQ(sim->parts[i].x, c.expectedX) << c.name;
		EXPECT_EQ(sim->parts[i].y, c.expectedY) << c.name;
		EXPECT_EQ(sim->parts[i].vx, c.expectedVx) << c.name;
		EXPECT_EQ(sim->parts[i].vy, c.expectedVy) << c.name;
		EXPECT_EQ(sim->parts[i].flags & FLAG_STAGNANT, 0u) << c.name;
	}
}

// ---------------------------------------------------------------------------------------------------------
// Granular elements: straight, then each axis alone, then the diagonals beside the velocity.

TEST_F(Movement, GranularParticleFallsAndSlidesDiagonally)
{
	struct Case
	{
		const char* name;
		float vx, vy;
		std::vector<Offset> blocked;
		int nt;
		ExpectedPixel expected;
		bool damped;
		bool stagnant;
	};
	// With velocity (0, 1) the diagonals are (x - r, y + 1) then (x + r, y + 1); with (1, 0) they are
	// (x + 1, y + r) then (x + 1, y - r).
	const Case cases[] = {
		{"falls freely", 0.0f, 1.0f, {}, 8, {0, 1}, false, false},
		{"both diagonals open", 0.0f, 1.0f, {{0, 1}}, 7, {0, 1, -1, 0}, true, false},
		{"only the left diagonal", 0.0f, 1.0f, {{0, 1}, {1, 1}}, 6, {-1, 1}, true, false},
		{"only the right diagonal", 0.0f, 1.0f, {{0, 1}, {-1, 1}}, 6, {1, 1}, true, false},
		{"nothing below", 0.0f, 1.0f, {{-1, 1}, {0, 1}, {1, 1}}, 5, {0, 0}, true, true},
		{"surrounded by its own kind", 0.0f, 1.0f, {{0, 1}}, 0, {0, 0}, true, true},
		{"sideways into a wall", 1.0f, 0.0f, {{1, 0}}, 7, {1, 0, 0, 1}, true, false},
		{"diagonal, x alone", 1.0f, 1.0f, {{1, 1}}, 7, {1, 0}, true, false},
		{"diagonal, y alone", 1.0f, 1.0f, {{1, 1}, {1, 0}}, 6, {0, 1}, true, false},
	};
	ASSERT_EQ(NextSide(GeneratorFor(BOTH_SIDES[0])), -1);
	ASSERT_EQ(NextSide(GeneratorFor(BOTH_SIDES[1])), 1);
	for (const Case& c : cases)
	{
		for (int seed : BOTH_SIDES)
		{
			sim->ClearSim();
			for (Offset offset : c.blocked)
			{
				Place(BLOCKER, X + offset.dx, Y + offset.dy);
			}
			int r = NextSide(SeedGenerator(seed));
			int i = Place(GRANULAR, X, Y, c.vx, c.vy);
			Step(i, c.nt);
			ExpectPixel(i, c.expected, r, c.name);
			float factor = c.damped ? COLLISION : 1.0f;
			EXPECT_EQ(sim->parts[i].vx, c.vx * factor) << c.name;
			EXPECT_EQ(sim->parts[i].vy, c.vy * factor) << c.name;
			EXPECT_EQ((sim->parts[i].flags & FLAG_STAGNANT) != 0, c.stagnant) << c.name;
		}
	}
}

TEST_F(Movement, BothSidesAreTriedWhicheverSideIsDrawnFirst)
{
	for (bool leftFirst : {true, false})
	{
		sim->ClearSim();
		int seed = FirstSeedWhere([leftFirst](RandomGenerator& g) { return (g.Between(0, 1) == 1) == leftFirst; });
		SeedGenerator(seed);
		Place(BLOCKER, X, Y + 1);
		Place(BLOCKER, X - 1, Y + 1);
		int i = Place(GRANULAR, X, Y, 0.0f, 1.0f);
		Step(i, 6);
		EXPECT_EQ(PixelX(i), X + 1) << "left first: " << leftFirst;
		EXPECT_EQ(PixelY(i), Y + 1) << "left first: " << leftFirst;
	}
}

// ---------------------------------------------------------------------------------------------------------
// Liquids: the straight spread along the row, with its range, and the drop after it.

struct SpreadCase
{
	const char* name;
	int element;
	int tmp;
	bool stagnant;
	int nt;
	int holeDistance;
	int range;  // the search reaches j >= x - range going left and j < x + range going right
};

class LiquidSpread : public Movement
{
protected:
	// A pool of rows 99..101 over a floor, with a hole at distance d on either side in row 101.
	int BuildPool(int element, int d)
	{
		PlaceBox(element, X - 40, Y - 1, X - 1, Y + 1);
		PlaceBox(element, X + 1, Y - 1, X + 40, Y + 1);
		Place(element, X, Y - 1);
		Place(element, X, Y + 1);
		sim->KillPart(PmapIndex(sim->pmap[Y + 1][X - d]));
		sim->KillPart(PmapIndex(sim->pmap[Y + 1][X + d]));
		PlaceRow(BLOCKER, X - 40, X + 40, Y + 2);
		return Place(element, X, Y, 0.0f, 1.0f);
	}
};

TEST_F(LiquidSpread, SearchRangeDependsOnStagnationAndGelHardness)
{
	const SpreadCase cases[] = {
		{"stagnant and surrounded: 10, within", LIQUID, 0, true, 0, 9, 10},
		{"stagnant and surrounded: 10, at the limit", LIQUID, 0, true, 0, 10, 10},
		{"stagnant and surrounded: 10, beyond", LIQUID, 0, true, 0, 12, 10},
		{"not stagnant: 30", LIQUID, 0, false, 0, 12, 30},
		{"stagnant with other neighbours: 30", LIQUID, 0, true, 3, 12, 30},
		{"30 at the limit", LIQUID, 0, false, 0, 30, 30},
		{"30, beyond", LIQUID, 0, false, 0, 31, 30},
		{"gel with tmp 100: 25, within", PT_GEL, 100, false, 0, 24, 25},
		{"gel with tmp 100: 25, at the limit", PT_GEL, 100, false, 0, 25, 25},
		{"gel with tmp 100: 25, beyond", PT_GEL, 100, true, 0, 26, 25},
		{"gel with tmp 0: 5", PT_GEL, 0, false, 0, 5, 5},
	};
	for (const SpreadCase& c : cases)
	{
		for (int seed : BOTH_SIDES)
		{
			sim->ClearSim();
			int i = BuildPool(c.element, c.holeDistance);
			sim->parts[i].tmp = c.tmp;
			sim->parts[i].flags = c.stagnant ? FLAG_STAGNANT : 0;
			int r = NextSide(SeedGenerator(seed));
			Step(i, c.nt);
			bool reachable = r > 0 ? c.holeDistance < c.range : c.holeDistance <= c.range;
			ExpectedPixel expected = reachable ? ExpectedPixel{0, 1, c.holeDistance, 0} : ExpectedPixel{0, 0};
			ExpectPixel(i, expected, r, c.name);
			EXPECT_EQ((sim->parts[i].flags & FLAG_STAGNANT) != 0, !reachable) << c.name;
			EXPECT_EQ(sim->parts[i].vy, COLLISION) << c.name;
		}
	}
}

// The particle slides 3 pixels sideways into the hole, then drops through its own liquid below until it
// finds the empty pixel above the floor.
TEST_F(LiquidSpread, SidewaysMoveIsFollowedByADropThroughOwnLiquid)
{
	for (int seed : BOTH_SIDES)
	{
		sim->ClearSim();
		PlaceBox(LIQUID, X - 10, Y, X + 10, Y + 2);
		sim->KillPart(PmapIndex(sim->pmap[Y][X]));
		sim->KillPart(PmapIndex(sim->pmap[Y + 1][X - 3]));
		sim->KillPart(PmapIndex(sim->pmap[Y + 1][X + 3]));
		PlaceRow(BLOCKER, X - 10, X + 10, Y + 4);
		int i = Place(LIQUID, X, Y, 0.0f, 1.0f);
		int r = NextSide(SeedGenerator(seed));
		Step(i, 3);
		ExpectPixel(i, {0, 3, 3, 0}, r, "drop");
		EXPECT_EQ(sim->parts[i].vy, COLLISION);
	}
}

TEST_F(LiquidSpread, SurfaceParticleMovesOneStepWhenTheRowBesideItIsFree)
{
	for (int seed : BOTH_SIDES)
	{
		sim->ClearSim();
		PlaceRow(BLOCKER, X - 5, X + 5, Y + 1);
		int i = Place(LIQUID, X, Y, 0.0f, 1.0f);
		int r = NextSide(SeedGenerator(seed));
		Step(i, 5);
		ExpectPixel(i, {0, 0, 1, 0}, r, "one step");
		EXPECT_EQ(sim->parts[i].flags & FLAG_STAGNANT, 0u);
	}
}

// Radial gravity pulls up here (the particle is below the centre): the liquid walks along its own
// surface row across the pull and then rises through the gap beside the ceiling.
TEST_F(LiquidSpread, SpreadAlongRadialGravity)
{
	constexpr int CX = 306;
	constexpr int CY = 250;
	constexpr float G = 0.1f;
	sim->gravityMode = 2;
	sim->elements[LIQUID].Gravity = G;
	float d = std::hypot(0.0f, float(CY - 192));
	float gy = float(CY - 192) / (0.01f - d) * G;
	for (int seed : BOTH_SIDES)
	{
		sim->ClearSim();
		PlaceRow(BLOCKER, CX - 2, CX + 2, CY - 1);
		PlaceRow(LIQUID, CX - 3, CX - 1, CY);
		PlaceRow(LIQUID, CX + 1, CX + 3, CY);
		int i = Place(LIQUID, CX, CY, 0.0f, -1.0f);
		int r = NextSide(SeedGenerator(seed));
		Step(i, 6, 0.0f, gy);
		EXPECT_EQ(PixelX(i), CX - 4 * r);
		EXPECT_EQ(PixelY(i), CY - 1);
		EXPECT_EQ(sim->parts[i].vy, -COLLISION);
	}
}

struct WalledEdgeCase
{
	const char* name;
	int holeDistance;  // the free pixel in the particle's own row on either side
	int gasDistance;   // a lighter particle in the wall row on either side, 0 for none
	bool liquidWall;   // the cells of the wall row at 108..111 and 88..91 let liquids in
	int rightX;        // where the particle ends going right and going left
	int leftX;
	int endY;
};

// A liquid on a row of the plain wall walks along the wall: each empty wall pixel refuses it, and the walk
// goes on through its own row until that opens, where the particle takes the free pixel, or until the wall
// row lets it in.
TEST_F(LiquidSpread, WalkAlongAWalledEdgeStopsWhereEitherRowLetsTheParticleIn)
{
	constexpr int ROW = Y - 1;
	const WalledEdgeCase cases[] = {
		{"hole within reach", 12, 0, false, X + 12, X - 12, ROW},
		{"hole at the far end of the reach", 29, 0, false, X + 29, X - 29, ROW},
		{"hole beyond the reach", 31, 0, false, X, X, ROW},
		{"a particle in the wall row does not stop the walk", 12, 6, false, X + 12, X - 12, ROW},
		{"a liquid wall before the hole", 12, 0, true, X + 8, X - 9, Y + 1},
	};
	for (const WalledEdgeCase& c : cases)
	{
		for (int seed : BOTH_SIDES)
		{
			sim->ClearSim();
			for (int cx = (X - 40) / CELL; cx <= (X + 40) / CELL; cx++)
			{
				sim->wallMap[Y / CELL][cx] = WL_WALL;
			}
			if (c.liquidWall)
			{
				sim->wallMap[Y / CELL][(X + 8) / CELL] = WL_LIQD;
				sim->wallMap[Y / CELL][(X - 9) / CELL] = WL_LIQD;
			}
			PlaceRow(LIQUID, X - 40, X - 1, ROW);
			PlaceRow(LIQUID, X + 1, X + 40, ROW);
			sim->KillPart(PmapIndex(sim->pmap[ROW][X - c.holeDistance]));
			sim->KillPart(PmapIndex(sim->pmap[ROW][X + c.holeDistance]));
			if (c.gasDistance)
			{
				Place(GAS, X - c.gasDistance, Y);
				Place(GAS, X + c.gasDistance, Y);
			}
			int i = Place(LIQUID, X, ROW, 0.0f, 1.0f);
			sim->parts[i].flags = FLAG_STAGNANT;
			int r = NextSide(SeedGenerator(seed));
			Step(i, 3);
			EXPECT_EQ(PixelX(i), r > 0 ? c.rightX : c.leftX) << c.name;
			EXPECT_EQ(PixelY(i), c.endY) << c.name;
			EXPECT_EQ(PmapType(sim->pmap[PixelY(i)][PixelX(i)]), LIQUID) << c.name;
		}
	}
}

struct WallBesideRestCase
{
	const char* name;
	int wall;        // the kind of the cells at x 88..91 and 108..111 of both rows
	bool stagnant;   // the reach: 10 at rest, 30 otherwise
	int rightX;      // where the particle ends going right and going left; its own pixel when it rests
	int leftX;
};

// A liquid at rest in its own kind with a wall cell beside it within its reach, as next to the edges of a
// full field: its walk passes its own open pixels up to the wall, which ends it without a move when the wall
// refuses the liquid, even with a free pixel beyond; a wall that lets liquids in takes the particle.
TEST_F(LiquidSpread, RestingLiquidBesideAWallRestsUnlessTheWallLetsItIn)
{
	const WallBesideRestCase cases[] = {
		{"plain wall within the short reach", WL_WALL, true, X, X},
		{"plain wall before a free pixel within the long reach", WL_WALL, false, X, X},
		{"liquid wall", WL_LIQD, true, 108, 91},
	};
	for (const WallBesideRestCase& c : cases)
	{
		for (int seed : BOTH_SIDES)
		{
			sim->ClearSim();
			for (int cx : {88 / CELL, 108 / CELL})
			{
				sim->wallMap[Y / CELL][cx] = uint8_t(c.wall);
			}
			for (int row : {Y, Y + 1})
			{
				PlaceRow(LIQUID, X - 40, 87, row);
				PlaceRow(LIQUID, 92, 107, row);
				PlaceRow(LIQUID, 112, X + 40, row);
			}
			sim->KillPart(PmapIndex(sim->pmap[Y][X]));
			sim->KillPart(PmapIndex(sim->pmap[Y][80]));
			sim->KillPart(PmapIndex(sim->pmap[Y][120]));
			int i = Place(LIQUID, X, Y, 0.0f, 1.0f);
			sim->parts[i].flags = c.stagnant ? FLAG_STAGNANT : 0;
			int r = NextSide(SeedGenerator(seed));
			Step(i, 0);
			bool rests = (r > 0 ? c.rightX : c.leftX) == X;
			EXPECT_EQ(PixelX(i), r > 0 ? c.rightX : c.leftX) << c.name;
			EXPECT_EQ((sim->parts[i].flags & FLAG_STAGNANT) != 0, rests) << c.name;
			if (rests)
			{
				EXPECT_EQ(PixelY(i), Y) << c.name;
				EXPECT_EQ(sim->parts[i].vy, COLLISION) << c.name;
			}
		}
	}
}

TEST_F(LiquidSpread, WaterEqualisationIsTriedOnlyWhenSwitchedOn)
{
	// A U-tube: the left arm (x 100..102) is full up to row 150, the right arm (x 111) up to row 180.
	PlaceBox(LIQUID, 100, 150, 102, 200);
	PlaceBox(LIQUID, 111, 180, 111, 200);
	PlaceBox(LIQUID, 100, 201, 111, 203);
	PlaceBox(BLOCKER, 103, 150, 110, 200);
	int i = PmapIndex(sim->pmap[150][101]);
	sim->parts[i].vy = 1.0f;
	int seed = FirstSeedWhere([](RandomGenerator& g) { return g.Chance(1, 200); });
	for (int enabled : {1, 0})
	{
		sim->waterEqualisation = enabled;
		SeedGenerator(seed);
		sim->parts[i].x = 101.0f;
		sim->parts[i].y = 150.0f;
		Step(i, 5);
		if (enabled)
		{
			EXPECT_EQ(PixelX(i), 111);
			EXPECT_EQ(PixelY(i), 179);
			sim->pmap[150][101] = sim->pmap[179][111];
			sim->pmap[179][111] = 0;
		}
		else
		{
			EXPECT_LE(PixelX(i), 102) << "the particle stays by its own arm";
		}
	}
}

// ---------------------------------------------------------------------------------------------------------
// Stick figures move by their velocity, wrapping with their legs in loop mode.

TEST_F(Movement, StickFigureWrapsWithItsLegsInLoopMode)
{
	sim->SetEdgeMode(2);
	int i = Place(PT_STKM, 607, 200, 0.7f, 0.0f);
	sim->pmap[200][607] = PmapEntry(i, PT_STKM);
	for (int k = 0; k < 16; k++)
	{
		sim->player.joints[k] = float(600 + k);
	}
	for (int k = 0; k < 8; k++)
	{
		sim->player.jointAccel[k] = 1.0f;
	}
	Step(i, 8);
	EXPECT_NEAR(sim->parts[i].x, 3.7f, 1e-4f);
	EXPECT_EQ(PixelX(i), 4);
	EXPECT_EQ(sim->parts[i].vx, 0.7f * 0.95f);
	EXPECT_EQ(sim->pmap[200][607], 0u);
	EXPECT_EQ(sim->pmap[200][4], PmapEntry(i, PT_STKM));
	for (int k = 0; k < 16; k += 2)
	{
		EXPECT_EQ(sim->player.joints[k], float(600 + k - 604)) << "x coordinate " << k;
		EXPECT_EQ(sim->player.joints[k + 1], float(600 + k + 1)) << "y coordinate " << k + 1;
	}
	for (int k = 0; k < 8; k++)
	{
		EXPECT_EQ(sim->player.jointAccel[k], 0.95f);
	}
}

TEST_F(Movement, FighterWrapsWithItsOwnRecordAndLeavesInOtherModes)
{
	struct Case
	{
		int edgeMode;
		bool survives;
	};
	for (Case c : {Case{2, true}, Case{0, false}})
	{
		sim->ClearSim();
		sim->SetEdgeMode(c.edgeMode);
		int i = Place(PT_FIGH, 10, 4, 0.0f, -0.8f);
		sim->parts[i].tmp = 3;
		sim->fighters[3].joints[1] = 50.0f;
		Step(i, 8);
		EXPECT_EQ(sim->parts[i].type != 0, c.survives) << "edge mode " << c.edgeMode;
		if (c.survives)
		{
			EXPECT_EQ(PixelY(i), 379);
			EXPECT_EQ(sim->fighters[3].joints[1], 50.0f + 376.0f);
		}
	}
}

TEST_F(Movement, StickFigureMovesWithoutAnyTest)
{
	int i = Place(PT_STKM, X, Y, 0.0f, 1.0f);
	sim->pmap[Y][X] = PmapEntry(i, PT_STKM);
	Place(BLOCKER, X, Y + 1);
	Step(i, 8);
	EXPECT_EQ(sim->parts[i].y, 101.0f);
	EXPECT_EQ(sim->pmap[Y][X], 0u);
	EXPECT_EQ(sim->pmap[Y + 1][X], PmapEntry(i, PT_STKM));
}

// A particle that came to rest in an earlier frame loses the stagnant flag as soon as it moves again, and keeps
// it while it finds nowhere to go.
TEST_F(Movement, MovingAgainClearsTheStagnantFlagAndRestingKeepsIt)
{
	struct Case
	{
		const char* name;
		int element;
		float vx, vy;
		std::vector<Offset> blocked;
		int nt;
		bool moves;
	};
	const Case cases[] = {
		{"grain falls freely", GRANULAR, 0.0f, 1.0f, {}, 8, true},
		{"grain slides down a diagonal", GRANULAR, 0.0f, 1.0f, {{0, 1}, {1, 1}}, 6, true},
		{"grain moves along x alone", GRANULAR, 1.0f, 1.0f, {{1, 1}}, 7, true},
		{"grain with nothing below", GRANULAR, 0.0f, 1.0f, {{-1, 1}, {0, 1}, {1, 1}}, 5, false},
		{"grain amid its own kind", GRANULAR, 0.0f, 1.0f, {{0, 1}}, 0, false},
		{"drop falls freely", LIQUID, 0.0f, 1.0f, {}, 8, true},
		{"drop slides down a diagonal", LIQUID, 0.0f, 1.0f, {{0, 1}, {1, 1}}, 6, true},
	};
	for (const Case& c : cases)
	{
		for (int seed : BOTH_SIDES)
		{
			sim->ClearSim();
			for (Offset offset : c.blocked)
			{
				Place(BLOCKER, X + offset.dx, Y + offset.dy);
			}
			SeedGenerator(seed);
			int i = Place(c.element, X, Y, c.vx, c.vy);
			sim->parts[i].flags = FLAG_STAGNANT;
			Step(i, c.nt);
			bool moved = PixelX(i) != X || PixelY(i) != Y;
			EXPECT_EQ(moved, c.moves) << c.name;
			EXPECT_EQ((sim->parts[i].flags & FLAG_STAGNANT) != 0, !c.moves) << c.name;
		}
	}
}
}
