// Tests of the sponge: its record, absorbing and releasing, sharing with other sponges, fire and steam.
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/SPNG.h"

namespace
{
namespace support = test::element;

// The field starts empty around this pixel, so a test decides by its own placements which
// neighbours are occupied.
constexpr int X = 100;
constexpr int Y = 100;

// The eight neighbours in scan order.
constexpr int NEIGHBOUR_X[8] = { -1, -1, -1, 0, 0, 1, 1, 1 };
// x is the outer direction of the scan and y the inner one, with the centre left out: k = 0 is
// (-1, -1), k = 3 is (0, -1) and k = 5 is (1, -1). Tests rely on this order when they fill or
// leave free the first few neighbours.
constexpr int NEIGHBOUR_Y[8] = { -1, 0, 1, -1, 1, -1, 0, 1 };

// The expected values are written out as literals instead of being read from the element table, so
// a deliberate change to the sponge's record has to be made here as well.
TEST(SpongeRecord, MatchesTheDefinitionBlock)
{
	support::ExpectRecords({
		{ PT_SPNG, &Element::Element_SPNG, "DEFAULT_PT_SPNG", "SPNG", "Sponge, absorbs water. Is not a moving solid.",
			0xFFBE30, SC_SOLIDS, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 20, 0, 0, 30,
			0x3FFFFFFF, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 2730.0f, PT_FIRE, &Element_SPNG::update,
			&Element_SPNG::graphics, nullptr, 295.15f, 0, 0 },
	});
}

class Sponge : public testing::Test
{
protected:
	void SetUp() override
	{
		// Carbon dioxide and clay are what absorption leaves behind, the three liquids are things
		// to absorb. They have to be defined before a test body places them or the sponge's update
		// creates them.
		test::DefineElement(*sim, PT_CO2, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_CLST, TYPE_PART, 55);
		test::DefineElement(*sim, PT_CBNW, TYPE_LIQUID, 30);
		test::DefineElement(*sim, PT_DSTW, TYPE_LIQUID, 30);
		test::DefineElement(*sim, PT_FRZW, TYPE_LIQUID, 30);
	}

	// The life is the amount of water held. It is written after the creation so that it replaces
	// whatever life the new particle was given.
	int PlaceSponge(int life, int x = X, int y = Y)
	{
		int i = support::Place(*sim, PT_SPNG, x, y);
		sim->parts[i].life = life;
		return i;
	}

	// Fills the neighbours k from first on with diamond, which the sponge ignores.
	void EncloseFrom(int first)
	{
		for (int k = first; k < 8; k++)
		{
			support::Place(*sim, PT_DMND, X + NEIGHBOUR_X[k], Y + NEIGHBOUR_Y[k]);
		}
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// One neighbour at (X - 1, Y - 1) beside a dry sponge, and what both should be after a single
// update.
struct AbsorbedCase
{
	const char* name;
	int neighbour;
	// Has to make the same draws in the same order as the update does, because the seed is chosen
	// by running it. A case that accepts every seed simply returns true.
	std::function<bool(RandomGenerator&)> draws;  // the draws the absorption makes, from a life of 0
	int expectedLife;
	int expectedNeighbour;  // 0: removed
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it the raw bytes of the struct would be shown.
void PrintTo(const AbsorbedCase& c, std::ostream* os)
{
	*os << c.name;
}

class SpongeAbsorbs : public Sponge, public testing::WithParamInterface<AbsorbedCase>
{
};

TEST_P(SpongeAbsorbs, EachWaterLikeNeighbourByItsOwnChance)
{
	const AbsorbedCase& c = GetParam();
	int sponge = PlaceSponge(0);
	int neighbour = support::Place(*sim, c.neighbour, X - 1, Y - 1);
	// The other seven neighbours are closed off, so the water under test is the only thing the
	// sponge can react to.
	EncloseFrom(1);
	support::SeedInstance(support::SeedWhere(c.draws));
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(sim->parts[sponge].life, c.expectedLife);
	EXPECT_EQ(sim->parts[neighbour].type, c.expectedNeighbour);
	// The particle list and the position map are checked separately, since a removal has to clear
	// both.
	EXPECT_EQ(support::TypeAt(*sim, X - 1, Y - 1), c.expectedNeighbour);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpongeAbsorbs,
	testing::Values(
		AbsorbedCase{ "Water", PT_WATR, [](RandomGenerator&) { return true; }, 1, 0 },
		AbsorbedCase{ "DistilledWater", PT_DSTW, [](RandomGenerator&) { return true; }, 1, 0 },
		AbsorbedCase{ "FreezeWater", PT_FRZW, [](RandomGenerator&) { return true; }, 1, 0 },
		AbsorbedCase{ "SaltWaterUsedUp", PT_SLTW,
			[](RandomGenerator& r) { return r.Chance(50, 500) && r.Chance(3, 4); }, 1, 0 },
		AbsorbedCase{ "SaltWaterLeavesSalt", PT_SLTW,
			[](RandomGenerator& r) { return r.Chance(50, 500) && !r.Chance(3, 4); }, 1, PT_SALT },
		AbsorbedCase{ "SaltWaterRefused", PT_SLTW, [](RandomGenerator& r) { return !r.Chance(50, 500); }, 0, PT_SLTW },
		AbsorbedCase{ "BubblyWaterLeavesCarbonDioxide", PT_CBNW, [](RandomGenerator& r) { return r.Chance(100, 500); },
			1, PT_CO2 },
		AbsorbedCase{ "PasteLeavesClay", PT_PSTE, [](RandomGenerator& r) { return r.Chance(20, 500); }, 1, PT_CLST },
		AbsorbedCase{ "PasteRefused", PT_PSTE, [](RandomGenerator& r) { return !r.Chance(20, 500); }, 0, PT_PSTE },
		AbsorbedCase{ "Sand", PT_SAND, [](RandomGenerator&) { return true; }, 0, PT_SAND }),
	[](const testing::TestParamInfo<AbsorbedCase>& info) { return std::string(info.param.name); });

TEST_F(Sponge, AbsorptionStopsOnceFull)
{
	// The chance falls with the water already held: at 49 it is 500 in 500 + 200 × 49 = 10300, so
	// a seed has to be searched for that lets the first water in.
	int32_t seed = support::SeedWhere([](RandomGenerator& r) { return r.Chance(500, 500 + 200 * 49); });
	int sponge = PlaceSponge(49);
	int first = support::Place(*sim, PT_WATR, X - 1, Y - 1);
	int second = support::Place(*sim, PT_WATR, X - 1, Y);
	// The replay is a separate generator in the same state as the shared one. It repeats the draws
	// expected of the update: one for the first water, then two coordinates for each of nine
	// sharing tries.
	RandomGenerator replay = support::SeedInstance(seed);
	replay.Chance(500, 500 + 200 * 49);
	for (int attempt = 0; attempt < 9; attempt++)
	{
		replay.Between(-2, 2);
		replay.Between(-2, 2);
	}
	support::RunUpdate(*sim, sponge);
	// The sponge reaches 50 and still keeps its water although neighbours are free: filling up
	// during an update does not make it release in that same update.
	EXPECT_EQ(sim->parts[sponge].life, 50);
	EXPECT_EQ(sim->parts[first].type, 0);
	EXPECT_EQ(sim->parts[second].type, PT_WATR);
	EXPECT_EQ(RandomGenerator::Instance(), replay) << "the second water is not tested";
}

TEST_F(Sponge, FullSpongeReleasesIntoEveryFreeNeighbour)
{
	int sponge = PlaceSponge(50);
	support::RunUpdate(*sim, sponge);
	// One unit of life pays for each water released: 50 - 8 = 42 with all eight neighbours free,
	// and 50 - 3 = 47 below with three.
	EXPECT_EQ(sim->parts[sponge].life, 42);
	for (int k = 0; k < 8; k++)
	{
		EXPECT_EQ(support::TypeAt(*sim, X + NEIGHBOUR_X[k], Y + NEIGHBOUR_Y[k]), PT_WATR) << k;
	}

	sim->ClearSim();
	// Clearing the field invalidates the old index, so the sponge is placed again and its new
	// index stored.
	sponge = PlaceSponge(50);
	EncloseFrom(3);
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(sim->parts[sponge].life, 47);
	EXPECT_EQ(support::CountOf(*sim, PT_WATR), 3);
}

// Pressure and temperature at the sponge, and the life, particle counts and temperature expected
// after one update.
struct ModeCase
{
	const char* name;
	float pressure;
	float temp;
	int expectedLife;
	int expectedWater;
	int expectedSteam;
	float expectedTemp;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
	*os << c.name;
}

class SpongeModes : public Sponge, public testing::WithParamInterface<ModeCase>
{
};

// A sponge holding 1 beside one water: absorbing takes it (500 in 700), releasing adds one more water.
TEST_P(SpongeModes, PressureAndTemperatureChooseTheMode)
{
	const ModeCase& c = GetParam();
	// Pressure is kept per cell, not per pixel, hence the division of both coordinates by CELL.
	sim->pressureMap[Y / CELL][X / CELL] = c.pressure;
	int sponge = PlaceSponge(1);
	sim->parts[sponge].temp = c.temp;
	support::Place(*sim, PT_WATR, X - 1, Y - 1);
	support::SeedInstance(support::SeedWhere([](RandomGenerator& r) { return r.Chance(500, 700); }));
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(sim->parts[sponge].life, c.expectedLife);
	EXPECT_EQ(support::CountOf(*sim, PT_WATR), c.expectedWater);
	EXPECT_EQ(support::CountOf(*sim, PT_WTRV), c.expectedSteam);
	EXPECT_EQ(sim->parts[sponge].temp, c.expectedTemp);
}

// Both pressure limits are exclusive: at exactly 3 or -3 the sponge still absorbs, and 0.01 beyond
// it releases. At 374 it first takes the water (life 2), then turns both units to steam at 20
// degrees each: 374 - 40 = 334. At 375 the water comes out liquid and the temperature stays.
INSTANTIATE_TEST_SUITE_P(Cases, SpongeModes,
	testing::Values(ModeCase{ "PressureThree", 3.0f, 295.15f, 2, 0, 0, 295.15f },
		ModeCase{ "PressureMinusThree", -3.0f, 295.15f, 2, 0, 0, 295.15f },
		ModeCase{ "PressureAboveThree", 3.01f, 295.15f, 0, 2, 0, 295.15f },
		ModeCase{ "PressureBelowMinusThree", -3.01f, 295.15f, 0, 2, 0, 295.15f },
		ModeCase{ "BoilingAbsorbsThenSteams", 0.0f, 374.0f, 0, 0, 2, 334.0f },
		ModeCase{ "AboveBoilingReleases", 0.0f, 375.0f, 0, 2, 0, 375.0f }),
	[](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(Sponge, BoilingSpongeEmitsSteamAtFallingTemperatures)
{
	int sponge = PlaceSponge(3);
	sim->parts[sponge].temp = 374.0f;
	// Five neighbours stay free for three units of water, so the water runs out before the room
	// does.
	EncloseFrom(5);
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(sim->parts[sponge].life, 0);
	EXPECT_EQ(sim->parts[sponge].temp, 314.0f);
	// Each steam takes the sponge's temperature before that step's drop of 20, so the first still
	// has 374 and the sponge itself ends one step below the last, at 314.
	const float expected[3] = { 374.0f, 354.0f, 334.0f };
	for (int k = 0; k < 3; k++)
	{
		uint32_t entry = sim->pmap[Y + NEIGHBOUR_Y[k]][X + NEIGHBOUR_X[k]];
		ASSERT_EQ(PmapType(entry), PT_WTRV) << k;
		EXPECT_EQ(sim->parts[PmapIndex(entry)].temp, expected[k]) << k;
	}

	sim->ClearSim();
	sponge = PlaceSponge(3);
	sim->parts[sponge].temp = 375.0f;
	EncloseFrom(5);
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(support::CountOf(*sim, PT_WATR), 3);
	EXPECT_EQ(support::CountOf(*sim, PT_WTRV), 0);
}

// The first sharing try looks at (X + 1, Y).
bool FirstTryToTheRight(RandomGenerator& random)
{
	// The horizontal offset is drawn before the vertical one; swapping the two calls would
	// describe a different pixel.
	return random.Between(-2, 2) == 1 && random.Between(-2, 2) == 0;
}

struct SharingCase
{
	int own;
	int other;
	int expectedOwn;
	int expectedOther;
};

class SpongeSharing : public Sponge, public testing::WithParamInterface<SharingCase>
{
};

// With no water around, no absorption draw comes before the sharing tries, so the seed's first two
// draws really are the first try's offsets.
TEST_P(SpongeSharing, WaterFlowsToTheDrierSponge)
{
	const SharingCase& c = GetParam();
	int sponge = PlaceSponge(c.own);
	int other = PlaceSponge(c.other, X + 1, Y);
	support::SeedInstance(support::SeedWhere(FirstTryToTheRight));
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(sim->parts[sponge].life, c.expectedOwn);
	EXPECT_EQ(sim->parts[other].life, c.expectedOther);
}

// Half the difference moves, rounded down: 7 and 3 move 2, 5 and -4 move 4. A difference of 1
// still moves 1, so 4 and 3 swap to 3 and 4. The updated sponge only gives: beside a wetter one (3
// and 7) nothing changes.
INSTANTIATE_TEST_SUITE_P(Cases, SpongeSharing,
	testing::Values(SharingCase{ 7, 3, 5, 5 }, SharingCase{ 4, 3, 3, 4 }, SharingCase{ 3, 3, 3, 3 },
		SharingCase{ 3, 7, 3, 7 }, SharingCase{ 5, -4, 1, 0 }));

TEST_F(Sponge, SharingTakesTheDifferenceOfExtremeLivesIn64Bits)
{
	int sponge = PlaceSponge(std::numeric_limits<int32_t>::max());
	int other = PlaceSponge(std::numeric_limits<int32_t>::min() + 1, X + 1, Y);
	support::SeedInstance(support::SeedWhere(FirstTryToTheRight));
	// Full, so it releases into the seven free neighbours first.
	support::RunUpdate(*sim, sponge);
	// In numbers: own is 2147483647 - 7 = 2147483640 and the other -2147483647. Their difference,
	// 4294967287, does not fit in 32 bits, but its half, 2147483643, does. The lives end at -3 and
	// -4.
	int64_t own = int64_t(std::numeric_limits<int32_t>::max()) - 7;
	int64_t moved = (own - (int64_t(std::numeric_limits<int32_t>::min()) + 1)) / 2;
	EXPECT_EQ(sim->parts[sponge].life, own - moved);
	EXPECT_EQ(sim->parts[other].life, int64_t(std::numeric_limits<int32_t>::min()) + 1 + moved);
}

struct FireCase
{
	const char* name;
	int life;
	int fires;           // at the first neighbours in scan order
	int freeNeighbours;  // after the fires; the rest hold diamond
	int expectedLife;
	int expectedSteam;
};

void PrintTo(const FireCase& c, std::ostream* os)
{
	*os << c.name;
}

class SpongeFire : public Sponge, public testing::WithParamInterface<FireCase>
{
};

TEST_P(SpongeFire, FireBoilsWaterOffAtOnceAndAsSteam)
{
	const FireCase& c = GetParam();
	int sponge = PlaceSponge(c.life);
	for (int k = 0; k < c.fires; k++)
	{
		int fire = support::Place(*sim, PT_FIRE, X + NEIGHBOUR_X[k], Y + NEIGHBOUR_Y[k]);
		// A fixed life gives every fire the same strength from case to case.
		sim->parts[fire].life = 100;
	}
	// When fires and free neighbours add up to eight, nothing is enclosed.
	EncloseFrom(c.fires + c.freeNeighbours);
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(sim->parts[sponge].life, c.expectedLife);
	EXPECT_EQ(support::CountOf(*sim, PT_WTRV), c.expectedSteam);
	// Exact comparison holds because each step of 20 from 295.15f is subtracted without rounding,
	// so repeated steps and one multiplied step agree.
	EXPECT_EQ(sim->parts[sponge].temp, 295.15f - 20.0f * float(c.expectedSteam));
}

// The first two cases end at the same life, with and without room for steam: the steam's water is
// part of the loss, not an addition to it.
INSTANTIATE_TEST_SUITE_P(Cases, SpongeFire,
	testing::Values(FireCase{ "ThreeFiresOneFreePixel", 30, 3, 1, 19, 1 },
		FireCase{ "ThreeFiresNoRoom", 30, 3, 0, 19, 0 },
		FireCase{ "OneFireEnclosed", 20, 1, 0, 13, 0 },
		FireCase{ "FiveFiresSteamIntoEveryFreePixel", 30, 5, 3, 17, 3 },
		FireCase{ "LittleWaterBoilsAwayWhole", 3, 4, 0, 1, 0 },
		FireCase{ "DrySpongeIgnoresFire", 0, 2, 6, 0, 0 }),
	[](const testing::TestParamInfo<FireCase>& info) { return std::string(info.param.name); });

TEST_F(Sponge, FlamesBesideAWetSpongeBurnShorter)
{
	// The cut grows with the flame's life: 120 loses 2, 30 loses 1, and a flame at 2 is left
	// alone.
	const int lives[3] = { 120, 30, 2 };
	int fires[3];
	for (int k = 0; k < 3; k++)
	{
		fires[k] = support::Place(*sim, PT_FIRE, X + NEIGHBOUR_X[k], Y + NEIGHBOUR_Y[k]);
		sim->parts[fires[k]].life = lives[k];
	}
	int sponge = PlaceSponge(30);
	support::RunUpdate(*sim, sponge);
	EXPECT_EQ(sim->parts[fires[0]].life, 118);
	EXPECT_EQ(sim->parts[fires[1]].life, 29);
	EXPECT_EQ(sim->parts[fires[2]].life, 2);
}
}
