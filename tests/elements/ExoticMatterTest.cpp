// Tests of exotic matter: its record, its counters, charge and warping, sharing, imitation and its reactions.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/EXOT.h"

namespace
{
namespace support = test::element;

// Runs single updates of exotic matter and checks what becomes of its counters, its type and its
// surroundings. The tests set the state directly: tmp2 holds the charge, tmp the excitation
// counter, and a life of 1500 instead of 1000 makes the matter excited. An update first takes one
// from the counters, so the expected values start from one less than was set. It returns 1 when
// the particle has changed type or gone and 0 otherwise. Where a reaction is random, the generator
// is first put in a state whose next draws bring it about.
constexpr int X = 200;
constexpr int Y = 100;

TEST(ExoticMatterRecord, MatchesTheDefinitionTable)
{
	support::ExpectRecords({
		{ PT_EXOT, &Element::Element_EXOT, "DEFAULT_PT_EXOT", "EXOT",
			"Exotic matter. Explodes with excess exposure to electrons. Has many other odd reactions.", 0x247BFE,
			SC_NUCLEAR, 1, 1, TYPE_LIQUID | PROP_NEUTPASS, 0.3f, 0.02f, 0.95f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f, 0.0003f, 2,
			0, 0, 0, 2, 0x3FFFFFFF, 46, 250, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_EXOT::update,
			&Element_EXOT::graphics, nullptr, 293.15f, 1000, 244 },
	});
}

class Exotic : public testing::Test
{
protected:
	int Exot(int tmp2, int life = 1000, int x = X, int y = Y)
	{
		int i = support::Place(*sim, PT_EXOT, x, y);
		sim->parts[i].tmp2 = tmp2;
		sim->parts[i].life = life;
		return i;
	}
	// Returns a reference to the pressure of the cell containing (X, Y), so tests can both set and
	// read it. ClearSim comes before setting it, since the field is to start from a known state.
	float& Pressure()
	{
		return sim->pressureMap[Y / CELL][X / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Exotic, CountersRunDownAndExcitationWraps)
{
	struct Case
	{
		int tmp, tmp2, expectedTmp, expectedTmp2;
	};
	// A charge of 0 would fall to -1 and is set to 1 instead. An excitation of 1 reaches 0 and
	// wraps to 250, and 400 is above the range and is brought down to 250.
	for (Case row : { Case{ 244, 0, 243, 1 }, Case{ 1, 50, 250, 49 }, Case{ 400, 5, 250, 4 } })
	{
		SCOPED_TRACE(row.tmp);
		sim->ClearSim();
		int i = Exot(row.tmp2);
		sim->parts[i].tmp = row.tmp;
		EXPECT_EQ(support::RunUpdate(*sim, i), 0);
		EXPECT_EQ(sim->parts[i].tmp, row.expectedTmp);
		EXPECT_EQ(sim->parts[i].tmp2, row.expectedTmp2);
	}
}

TEST_F(Exotic, OverchargeWarpsPlainMatterAndExcitedMatterOnlyWhenHotAndPressed)
{
	struct Case
	{
		const char* name;
		int life;
		float pressure, temp;
		int expectedType, expectedTmp2;
	};
	// After the countdown the charge is 6001. Plain matter warps at once and keeps the raised
	// charge of 10000; excited matter gets the same charge but stays. With heat and pressure it
	// warps by another way, which leaves 6000.
	for (Case row : { Case{ "plain", 1000, 0.0f, 293.15f, PT_WARP, 10000 },
			 Case{ "excited", 1500, 0.0f, 293.15f, PT_EXOT, 10000 },
			 Case{ "excited, hot and pressed", 1500, 201.0f, 9001.0f, PT_WARP, 6000 } })
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = Exot(6002, row.life);
		sim->parts[i].tmp = 100;
		sim->parts[i].temp = row.temp;
		Pressure() = row.pressure;
		EXPECT_EQ(support::RunUpdate(*sim, i), row.expectedType == PT_WARP ? 1 : 0);
		EXPECT_EQ(sim->parts[i].type, row.expectedType);
		EXPECT_EQ(sim->parts[i].tmp2, row.expectedTmp2);
	}
}

TEST_F(Exotic, ChargeRaisesThePressureAndWarpsWhenHotAndPressed)
{
	int i = Exot(1001);
	support::RunUpdate(*sim, i);
	// One unit of charge is lost before the pressure is worked out, so 1000 units add 0.00625.
	EXPECT_FLOAT_EQ(Pressure(), 1000 * 6.25e-6f);

	sim->ClearSim();
	// A charge of 201 after the countdown is far below the overcharge above, yet it is enough to
	// warp when heat and pressure are both high.
	i = Exot(202);
	sim->parts[i].temp = 9500.0f;
	Pressure() = 250.0f;
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_WARP);
	EXPECT_EQ(sim->parts[i].tmp2, 6000);
}

TEST_F(Exotic, SharingMovesHalfTheDifferenceOrOne)
{
	struct Case
	{
		int mine, theirs, expectedMine, expectedTheirs;
	};
	// 111 falls to 110, and half of the difference of 7 is 3, giving 107 and 106. 105 falls to
	// 104, where half of 1 would be 0, so one unit moves. 101 falls to 100, which is too little to
	// share, although the neighbour has far less.
	for (Case row : { Case{ 111, 103, 107, 106 }, Case{ 105, 103, 103, 104 }, Case{ 101, 50, 100, 50 } })
	{
		SCOPED_TRACE(row.mine);
		sim->ClearSim();
		int i = Exot(row.mine);
		int other = Exot(row.theirs, 1000, X + 1, Y - 2);
		// The two draws are the offsets in x and y of the neighbour to share with, so they must
		// point at the particle placed at (X + 1, Y - 2).
		test::random::UseGeneratorWhere([](RandomGenerator& random) {
			return random.Between(-2, 2) == 1 && random.Between(-2, 2) == -2;
		});
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].tmp2, row.expectedMine);
		EXPECT_EQ(sim->parts[other].tmp2, row.expectedTheirs);
	}
}

TEST_F(Exotic, ExcitedMatterImitatesItsNeighboursButNotTheProtectedOnes)
{
	for (auto [neighbour, imitates] : { std::pair{ PT_STNE, true }, std::pair{ PT_DMND, false } })
	{
		SCOPED_TRACE(neighbour);
		sim->ClearSim();
		int i = Exot(50, 1500);
		// Imitation needs a high excitation counter as well as the excited life, so the counter is
		// set to its top value.
		sim->parts[i].tmp = 250;
		support::Place(*sim, neighbour, X - 2, Y);
		EXPECT_EQ(support::RunUpdate(*sim, i), imitates ? 1 : 0);
		EXPECT_EQ(sim->parts[i].type, imitates ? neighbour : PT_EXOT);
	}
}

TEST_F(Exotic, EnergyPassesFromAnExcitedNeighbour)
{
	int i = Exot(50);
	Exot(50, 1500, X, Y + 1);
	// The excited particle is the sole neighbour, so the first draw decides whether its energy
	// passes over.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 1000);
	});
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].life, 1500);
}

TEST_F(Exotic, MoltenGoldDestroysItAndLeavesVibranium)
{
	int i = Exot(50);
	int lava = support::Place(*sim, PT_LAVA, X + 1, Y);
	sim->parts[lava].ctype = PT_GOLD;
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 10);
	});
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(sim->parts[i].type, 0);
	// The lava stays lava; what changes is the material it holds.
	EXPECT_EQ(sim->parts[lava].ctype, PT_VIBR);
}

TEST_F(Exotic, FrozenMatterStopsAndLowersThePressure)
{
	int i = Exot(0);
	sim->parts[i].temp = 200.0f;
	sim->parts[i].vx = 1.0f;
	sim->parts[i].vy = -1.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].vx, 0.0f);
	EXPECT_EQ(sim->parts[i].vy, 0.0f);
	// From the default of 244 the usual countdown takes one, and the cold takes one more.
	EXPECT_EQ(sim->parts[i].tmp, 242);
	EXPECT_FLOAT_EQ(Pressure(), -0.01f);
}

TEST_F(Exotic, ProtonMatterCoolsIntoColdFlame)
{
	int i = Exot(0);
	sim->parts[i].ctype = PT_PROT;
	sim->parts[i].temp = 300.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].temp, 299.0f);
	// Sets the temperature straight to the cold end, since each update cools by just one degree.
	sim->parts[i].temp = 49.0f;
	EXPECT_EQ(support::RunUpdate(*sim, i), 1);
	EXPECT_EQ(sim->parts[i].type, PT_HFLM);
}
}
