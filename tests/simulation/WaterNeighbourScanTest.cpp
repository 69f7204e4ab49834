// Tests that water finds each kind of reactant at every one of its eight neighbours, and nothing beyond them, both
// alone and inside a body of water, where the map shows water all round but one pixel.
#include <gtest/gtest.h>

#include "ElementUpdateSupport.h"
#include "simulation/elements/WATR.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

struct Offset
{
	int dx, dy;
};

constexpr Offset NEIGHBOURS[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
constexpr Offset TWO_AWAY[] = {{2, -1}, {2, 0}, {2, 1}, {-2, 0}, {0, -2}, {0, 2}};

struct ReactantCase
{
	int reactant;
	bool (*draws)(RandomGenerator& random);
	int expectedSelf, expectedReactant;
};

const ReactantCase REACTANT_CASES[] = {
	{PT_SALT, [](RandomGenerator& r) { return r.Chance(1, 50) && !r.Chance(1, 3); }, PT_SLTW, PT_SALT},
	{PT_SLTW, [](RandomGenerator& r) { return r.Chance(1, 2000); }, PT_SLTW, PT_SLTW},
	{PT_RBDM, [](RandomGenerator& r) { return r.Chance(1, 100); }, PT_FIRE, PT_RBDM},
	{PT_LRBD, [](RandomGenerator& r) { return r.Chance(1, 100); }, PT_FIRE, PT_LRBD},
	{PT_FIRE, [](RandomGenerator& r) { return !r.Chance(1, 30); }, PT_WATR, 0},
};

class WaterNeighbourScan : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_LRBD, TYPE_LIQUID, 59);
	}

	// Water at (X, Y), above the rubidium reaction temperature, and one reactant at the offset.
	void Place(const ReactantCase& row, Offset offset)
	{
		sim->ClearSim();
		self = support::Place(*sim, PT_WATR, X, Y);
		sim->parts[self].temp = 300.0f;
		other = support::Place(*sim, row.reactant, X + offset.dx, Y + offset.dy);
		RandomGenerator::Instance().Seed(support::SeedWhere(row.draws));
		support::RunUpdate(*sim, self);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int self = -1;
	int other = -1;
};

TEST_F(WaterNeighbourScan, ReactsWithEveryKindAtEveryNeighbour)
{
	for (const ReactantCase& row : REACTANT_CASES)
	{
		for (Offset offset : NEIGHBOURS)
		{
			SCOPED_TRACE(testing::Message() << "reactant " << row.reactant << " at " << offset.dx << ", " << offset.dy);
			Place(row, offset);
			EXPECT_EQ(sim->parts[self].type, row.expectedSelf);
			EXPECT_EQ(sim->parts[other].type, row.expectedReactant);
		}
	}
}

TEST_F(WaterNeighbourScan, IgnoresReactantsTwoPixelsAway)
{
	for (const ReactantCase& row : REACTANT_CASES)
	{
		for (Offset offset : TWO_AWAY)
		{
			SCOPED_TRACE(testing::Message() << "reactant " << row.reactant << " at " << offset.dx << ", " << offset.dy);
			Place(row, offset);
			EXPECT_EQ(sim->parts[self].type, PT_WATR);
			EXPECT_EQ(sim->parts[other].type, row.reactant);
		}
	}
}

struct AmongWaterCase
{
	const char* name;
	int mapType;       // the element placed at the offset
	int particleType;  // the element its particle is then given, behind the map's back
	bool (*draws)(RandomGenerator& random);  // the seed's draws that make a neighbour react
	bool reacts;       // as a neighbour; nothing two pixels away ever reacts
	int selfAfter, otherAfter;
};

const AmongWaterCase CASES[] = {
	{"FireBehindAWaterEntryIsPutOut", PT_WATR, PT_FIRE, [](RandomGenerator& r) { return !r.Chance(1, 30); }, true,
		PT_WATR, 0},
	{"SaltDissolvesTheWater", PT_SALT, PT_SALT,
		[](RandomGenerator& r) { return r.Chance(1, 50) && !r.Chance(1, 3); }, true, PT_SLTW, PT_SALT},
	{"SaltWaterMixesIn", PT_SLTW, PT_SLTW, [](RandomGenerator& r) { return r.Chance(1, 2000); }, true, PT_SLTW,
		PT_SLTW},
	{"SaltBehindAWaterEntryIsLeftAlone", PT_WATR, PT_SALT,
		[](RandomGenerator& r) { return r.Chance(1, 50) && !r.Chance(1, 3); }, false, PT_WATR, PT_SALT},
};

class WaterAmongWater : public testing::Test
{
protected:
	// Water at (X, Y) in a block of water five pixels high, from column X - 2 to X + 3, with the row's element
	// at the offset; returns the particle there.
	int Place(const AmongWaterCase& row, Offset offset)
	{
		sim->ClearSim();
		for (int y = Y - 2; y <= Y + 2; y++)
		{
			for (int x = X - 2; x <= X + 3; x++)
			{
				support::Place(*sim, PT_WATR, x, y);
			}
		}
		self = PmapIndex(sim->pmap[Y][X]);
		int other = PmapIndex(sim->pmap[Y + offset.dy][X + offset.dx]);
		if (row.mapType != PT_WATR)
		{
			sim->KillPart(other);
			other = support::Place(*sim, row.mapType, X + offset.dx, Y + offset.dy);
		}
		sim->parts[other].type = row.particleType;
		RandomGenerator::Instance().Seed(support::SeedWhere(row.draws));
		return other;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int self = -1;
};

TEST_F(WaterAmongWater, AllWaterDrawsNothing)
{
	sim->ClearSim();
	for (int y = Y - 1; y <= Y + 1; y++)
	{
		for (int x = X - 1; x <= X + 2; x++)
		{
			support::Place(*sim, PT_WATR, x, y);
		}
	}
	RandomGenerator expected = support::SeedInstance(7);

	EXPECT_EQ(support::RunUpdate(*sim, PmapIndex(sim->pmap[Y][X]), &Element_WATR::update), 0);

	EXPECT_EQ(support::CountOf(*sim, PT_WATR), 12);
	EXPECT_EQ(RandomGenerator::Instance(), expected);
}

TEST_F(WaterAmongWater, ReactsWithEachNeighbourOnly)
{
	for (const AmongWaterCase& row : CASES)
	{
		for (Offset offset : NEIGHBOURS)
		{
			SCOPED_TRACE(testing::Message() << row.name << " at " << offset.dx << ", " << offset.dy);
			int other = Place(row, offset);
			RandomGenerator before = RandomGenerator::Instance();
			support::RunUpdate(*sim, self, &Element_WATR::update);
			EXPECT_EQ(sim->parts[self].type, row.selfAfter);
			EXPECT_EQ(sim->parts[other].type, row.otherAfter);
			EXPECT_EQ(RandomGenerator::Instance() == before, !row.reacts);
		}
		for (Offset offset : TWO_AWAY)
		{
			SCOPED_TRACE(testing::Message() << row.name << " two away at " << offset.dx << ", " << offset.dy);
			int other = Place(row, offset);
			RandomGenerator before = RandomGenerator::Instance();
			support::RunUpdate(*sim, self, &Element_WATR::update);
			EXPECT_EQ(sim->parts[self].type, PT_WATR);
			EXPECT_EQ(sim->parts[other].type, row.particleType);
			EXPECT_EQ(RandomGenerator::Instance(), before);
		}
	}
}
}
