// Tests that water finds each kind of reactant at every one of its eight neighbours, and nothing beyond them.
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
		for (Offset offset : {Offset{2, 0}, Offset{2, -1}, Offset{2, 1}, Offset{-2, 0}, Offset{0, 2}, Offset{0, -2}})
		{
			SCOPED_TRACE(testing::Message() << "reactant " << row.reactant << " at " << offset.dx << ", " << offset.dy);
			Place(row, offset);
			EXPECT_EQ(sim->parts[self].type, PT_WATR);
			EXPECT_EQ(sim->parts[other].type, row.reactant);
		}
	}
}
}
