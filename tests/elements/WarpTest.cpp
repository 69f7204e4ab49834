// Tests of warp gas: its record and life, trading places with neighbours, and hot warp's heat, pressure and ELEC.
#include <cstdint>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/WARP.h"

namespace
{
namespace support = test::element;

// Places one warp particle at (X, Y), runs its update, and checks the particle fields, the
// position maps and the random draws made. A trade is sought in up to five tries of two offsets;
// success swaps the two places, adds 4 to the warp's life and draws two velocities for the
// neighbour. Tests replay these draws on a copy of the seeded generator. Creating warp draws from
// that same generator, so tests of the update seed it after the warps are placed.
constexpr int X = 100;
constexpr int Y = 100;

TEST(WarpRecord, MatchesTheDefinitionBlock)
{
	support::ExpectRecords({
		{ PT_WARP, &Element::Element_WARP, "DEFAULT_PT_WARP", "WARP", "Displaces other elements.", 0x101010, SC_NUCLEAR,
			1, 1, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 0.8f, 0.0f, 0.9f, 0.7f, -0.1f, 0.0f, 1.0f, 3.0f, 0.0f, 0, 0,
			0, 0, 30, 0x3FFFFFFF, 1, 100, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_WARP::update,
			&Element_WARP::graphics, &Element_WARP::create, 295.15f, 0, 0 },
	});
}

class Warp : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_ELEC, TYPE_ENERGY, -1);
		for (int t : { PT_CLNE, PT_BCLN, PT_PCLN })
		{
			test::DefineElement(*sim, t, TYPE_SOLID, 100);
		}
	}

	int PlaceWarp(int x = X, int y = Y)
	{
		return support::Place(*sim, PT_WARP, x, y);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// Seeding comes before placing here because the life is drawn at creation; equal generators
// afterwards show that creation made one draw.
TEST_F(Warp, NewWarpLivesSeventyTo164Frames)
{
	RandomGenerator replay = support::SeedInstance(9);
	int warp = PlaceWarp();
	EXPECT_EQ(sim->parts[warp].life, replay.Between(70, 164));
	EXPECT_EQ(RandomGenerator::Instance(), replay);
}

// All eight neighbours are ones that warp refuses, so each of the five tries fails and the update
// makes its full ten draws. A trade would raise the life from 90 to 94, so an unchanged 90 shows
// that none took place.
TEST_F(Warp, NeverTradesWithWarpFiguresDiamondOrClones)
{
	const int refused[] = { PT_WARP, PT_DMND, PT_CLNE, PT_BCLN, PT_PCLN, PT_DMND, PT_WARP, PT_CLNE };
	int warp = PlaceWarp();
	int k = 0;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				support::Place(*sim, refused[k++], X + dx, Y + dy);
			}
		}
	}
	sim->parts[warp].life = 90;
	for (int seed = 1; seed <= 40; seed++)
	{
		RandomGenerator replay = support::SeedInstance(seed);
		for (int draw = 0; draw < 10; draw++)
		{
			replay.Between(-1, 1);
		}
		EXPECT_EQ(support::RunUpdate(*sim, warp), 0);
		EXPECT_EQ(RandomGenerator::Instance(), replay) << "five tries, two draws each";
	}
	EXPECT_EQ(sim->parts[warp].x, float(X));
	EXPECT_EQ(sim->parts[warp].y, float(Y));
	EXPECT_EQ(sim->parts[warp].life, 90);
}

TEST_F(Warp, TradesPlacesWithItsNeighbourAndThrowsIt)
{
	int warp = PlaceWarp();
	sim->parts[warp].life = 90;
	int sand = support::Place(*sim, PT_SAND, X + 1, Y - 1);
	sim->parts[sand].x = X + 1.25f;
	sim->parts[sand].y = Y - 0.75f;
	// Accepts a seed whose first two tries give the offset (0, 0) and whose third gives (1, -1),
	// the sand's place. The trade then ends the tries after 3 * 2 = 6 draws, and the two velocity
	// draws follow, vx before vy.
	int32_t seed = support::SeedWhere([](RandomGenerator& random) {
		for (int attempt = 0; attempt < 5; attempt++)
		{
			int rx = random.Between(-1, 1);
			int ry = random.Between(-1, 1);
			if (rx || ry)
			{
				return attempt == 2 && rx == 1 && ry == -1;
			}
		}
		return false;
	});
	RandomGenerator replay = support::SeedInstance(seed);
	for (int draw = 0; draw < 6; draw++)
	{
		replay.Between(-1, 1);
	}
	float vx = float(replay.Between(-2, 1)) + 0.5f;
	float vy = float(replay.Between(-2, 1));

	EXPECT_EQ(support::RunUpdate(*sim, warp), 0);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	// The warp takes over the sand's exact fractional position, 101.25 and 99.25, while the sand
	// gets the warp's whole one.
	EXPECT_EQ(sim->parts[warp].x, X + 1.25f);
	EXPECT_EQ(sim->parts[warp].y, Y - 0.75f);
	EXPECT_EQ(sim->parts[warp].life, 94);
	EXPECT_EQ(sim->parts[sand].x, float(X));
	EXPECT_EQ(sim->parts[sand].y, float(Y));
	EXPECT_EQ(sim->parts[sand].vx, vx);
	EXPECT_EQ(sim->parts[sand].vy, vy);
	EXPECT_EQ(sim->pmap[Y][X], PmapEntry(sand, PT_SAND));
	EXPECT_EQ(sim->pmap[Y - 1][X + 1], PmapEntry(warp, PT_WARP));
}

// Squares of warp and empty pixels, some with one neighbour of another kind at a random place: the update trades
// with the neighbour of the first try that finds one it may trade with, and draws what the tries draw.
TEST_F(Warp, TradesWithWhatTheFirstTryFindsAmidWarpAndEmptyPixels)
{
	const int backgrounds[] = { PT_WARP, PT_WARP, PT_NONE };
	const int others[] = { PT_SAND, PT_DMND, PT_SAND };
	// A separate generator keeps the layouts the same in every run, whatever is drawn from the
	// global one.
	RandomGenerator layout(11, 5);
	int traded = 0;
	int kept = 0;
	for (int square = 0; square < 400; square++)
	{
		sim->ClearSim();
		int warp = PlaceWarp();
		sim->parts[warp].life = 90;
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				int t = backgrounds[layout.Between(0, 2)];
				if ((dx || dy) && t)
				{
					support::Place(*sim, t, X + dx, Y + dy);
				}
			}
		}
		if (layout.Chance(2, 3))
		{
			int dx = layout.Between(-1, 1);
			int dy = layout.Between(-1, 1);
			if (dx || dy)
			{
				if (uint32_t replaced = sim->pmap[Y + dy][X + dx])
				{
					sim->KillPart(PmapIndex(replaced));
				}
				support::Place(*sim, others[layout.Between(0, 2)], X + dx, Y + dy);
			}
		}
		// The rule: five tries of two offsets each, up to the first that finds sand.
		RandomGenerator replay = support::SeedInstance(square + 1);
		int tradeX = 0;
		int tradeY = 0;
		// The own pixel holds warp, so a (0, 0) offset never matches sand, and both offsets at 0
		// can stand for no trade.
		for (int attempt = 0; attempt < 5 && !(tradeX || tradeY); attempt++)
		{
			int rx = replay.Between(-1, 1);
			int ry = replay.Between(-1, 1);
			if (support::TypeAt(*sim, X + rx, Y + ry) == PT_SAND)
			{
				tradeX = rx;
				tradeY = ry;
			}
		}
		bool trades = tradeX || tradeY;
		if (trades)
		{
			replay.Between(-2, 1);
			replay.Between(-2, 1);
		}
		uint32_t neighbour = sim->pmap[Y + tradeY][X + tradeX];

		EXPECT_EQ(support::RunUpdate(*sim, warp), 0);
		EXPECT_EQ(RandomGenerator::Instance(), replay) << "square " << square;
		EXPECT_EQ(sim->pmap[Y + tradeY][X + tradeX], PmapEntry(warp, PT_WARP)) << "square " << square;
		EXPECT_EQ(sim->pmap[Y][X], trades ? neighbour : PmapEntry(warp, PT_WARP)) << "square " << square;
		EXPECT_EQ(sim->parts[warp].life, trades ? 94 : 90) << "square " << square;
		traded += trades;
		kept += !trades;
	}
	// Guards against layouts that would leave one of the two outcomes almost untested.
	EXPECT_GT(traded, 20);
	EXPECT_GT(kept, 100);
}

TEST_F(Warp, TradingSaturatesAStoredLife)
{
	int warp = PlaceWarp();
	// One below the 32-bit maximum, so the usual gain of 4 would overflow; the life must stop at
	// the maximum instead.
	sim->parts[warp].life = std::numeric_limits<int32_t>::max() - 1;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				support::Place(*sim, PT_SAND, X + dx, Y + dy);
			}
		}
	}
	// Sand lies on all eight sides, so a nonzero offset in the first try is enough to force a
	// trade.
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) {
		return random.Between(-1, 1) != 0 || random.Between(-1, 1) != 0;
	}));
	support::RunUpdate(*sim, warp);
	EXPECT_EQ(sim->parts[warp].life, std::numeric_limits<int32_t>::max());
}

// Thrown velocities stay on the half-integer grid for vx and the integer grid for vy.
TEST_F(Warp, ThrownNeighboursGetOneOfFourVelocitiesEachWay)
{
	int seen = 0;
	for (int seed = 1; seed <= 200; seed++)
	{
		sim->ClearSim();
		int warp = PlaceWarp();
		int sand = support::Place(*sim, PT_SAND, X - 1, Y);
		support::SeedInstance(seed);
		support::RunUpdate(*sim, warp);
		if (sim->parts[warp].x != float(X - 1))
		{
			continue;
		}
		seen++;
		float vx = sim->parts[sand].vx;
		float vy = sim->parts[sand].vy;
		EXPECT_TRUE(vx == -1.5f || vx == -0.5f || vx == 0.5f || vx == 1.5f) << vx;
		EXPECT_TRUE(vy == -2.0f || vy == -1.0f || vy == 0.0f || vy == 1.0f) << vy;
	}
	// Each try picks the one neighbour with chance 1/9: about 0.445 of the frames trade.
	EXPECT_GT(seen, 60);
	// 1 - (8/9)^5 is about 0.445, so some 89 of the 200 seeds should trade; the limits leave
	// roughly 30 on either side.
	EXPECT_LT(seen, 120);
}

struct HotCase
{
	int tmp2;
	float expectedTemp;
	float expectedPressure;
};

void PrintTo(const HotCase& c, std::ostream* os)
{
	*os << "tmp2 " << c.tmp2;
}

class HotWarp : public Warp, public testing::WithParamInterface<HotCase>
{
};

TEST_P(HotWarp, IsHeldAt10000KAndRaisesThePressureByWholeSteps)
{
	const HotCase& c = GetParam();
	int warp = PlaceWarp();
	sim->parts[warp].tmp2 = c.tmp2;
	sim->pressureMap[Y / CELL][X / CELL] = 0.5f;
	support::SeedInstance(4);
	support::RunUpdate(*sim, warp);
	EXPECT_EQ(sim->parts[warp].temp, c.expectedTemp);
	EXPECT_EQ(sim->pressureMap[Y / CELL][X / CELL], 0.5f + c.expectedPressure);
}

// Warp counts as hot above 2000, so 2000 itself keeps 295.15 K. The pressure rise is tmp2 / 5000
// rounded down: 4999 gives 0, 6000 gives 1 and 10000 gives 2, added to the 0.5 already in the
// cell.
INSTANTIATE_TEST_SUITE_P(Cases, HotWarp,
	testing::Values(HotCase{ 2000, 295.15f, 0.0f }, HotCase{ 2001, 10000.0f, 0.0f }, HotCase{ 4999, 10000.0f, 0.0f },
		HotCase{ 5000, 10000.0f, 1.0f }, HotCase{ 6000, 10000.0f, 1.0f }, HotCase{ 10000, 10000.0f, 2.0f }));

TEST_F(Warp, HotWarpReleasesElectronsAtItsOwnPixel)
{
	int warp = PlaceWarp();
	int sand = support::Place(*sim, PT_SAND, X + 1, Y);
	sim->parts[warp].tmp2 = 3000;
	// The electron's chance of 1 in 50 is the update's first draw, ahead of the tries for a trade.
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 50); }));
	support::RunUpdate(*sim, warp);
	// An electron is an energy particle and is looked up in photons, not pmap, so it can share the
	// pixel with the warp. It must be a new particle and not the sand turned into one.
	uint32_t photon = sim->photons[Y][X];
	ASSERT_EQ(PmapType(photon), PT_ELEC);
	EXPECT_NE(PmapIndex(photon), sand);
	EXPECT_EQ(support::CountOf(*sim, PT_ELEC), 1);
}
}
