// Helpers of the electricity tests: a field with stand-in records for the elements of other element files, and
// particles placed, sparked and stepped on it.
#pragma once

#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "../simulation/FrameTestSupport.h"
#include "simulation/elements/SPRK.h"

namespace test::circuit
{
constexpr int X = 100;
constexpr int Y = 100;

// Records built from the Parts of elements whose files come later, in this simulation's own table only.
inline void DefineStandIns(Simulation& sim)
{
	test::DefineElement(sim, PT_NBLE, TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC, 1);
	test::DefineElement(sim, PT_IRON, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100);
	test::DefineElement(sim, PT_QRTZ, TYPE_SOLID, 100);
	test::DefineElement(sim, PT_PLSM, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 1);
	test::DefineElement(sim, PT_LIGH, TYPE_SOLID, 100);
	test::DefineElement(sim, PT_O2, TYPE_GAS, 1);
	test::DefineElement(sim, PT_H2, TYPE_GAS, 1);
	test::DefineElement(sim, PT_TUNG, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100);
	test::DefineElement(sim, PT_DSTW, TYPE_LIQUID | PROP_CONDUCTS, 30);
}

// Draws taken after seeding before a test's own: the first few draws of a small seed are far from uniform (the
// first one is twice the seed), so the rarer outcomes show up only among later ones.
constexpr int BURN_IN_DRAWS = 4;

inline void BurnIn(RandomGenerator& random)
{
	for (int k = 0; k < BURN_IN_DRAWS; k++)
	{
		random.Next32();
	}
}

// The first seed whose draws after the burn-in satisfy the predicate.
inline int32_t MixedSeedWhere(const std::function<bool(RandomGenerator&)>& draws)
{
	return test::element::SeedWhere([&](RandomGenerator& random) {
		BurnIn(random);
		return draws(random);
	});
}

// Seeds the simulation's generator, takes the burn-in draws and returns a copy that replays the draws after them.
inline RandomGenerator SeedMixed(int32_t seed)
{
	RandomGenerator::Instance().Seed(seed);
	BurnIn(RandomGenerator::Instance());
	return RandomGenerator::Instance();
}

class Circuit : public testing::Test
{
protected:
	std::unique_ptr<Simulation> sim = test::MakeSimulation();

	void SetUp() override
	{
		DefineStandIns(*sim);
	}

	int Place(int t, int x, int y)
	{
		return test::element::Place(*sim, t, x, y);
	}
	// A spark on a particle of element ct with the given life.
	int PlaceSpark(int ct, int x, int y, int life)
	{
		int i = Place(ct, x, y);
		Element_SPRK::sparkPlain(sim.get(), i, x, y);
		sim->parts[i].life = life;
		return i;
	}
	int Update(int i)
	{
		return test::element::RunUpdate(*sim, i);
	}
	int TypeAt(int x, int y) const
	{
		return test::element::TypeAt(*sim, x, y);
	}
	Particle& At(int x, int y)
	{
		return sim->parts[PmapIndex(sim->pmap[y][x])];
	}
	void Frames(int count)
	{
		for (int k = 0; k < count; k++)
		{
			test::Tick(*sim);
		}
	}
	float& Pressure(int x, int y)
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}
	void Line(int t, int x1, int x2, int y)
	{
		for (int x = x1; x <= x2; x++)
		{
			Place(t, x, y);
		}
	}
	// A powered device of element t in the middle of a 5 × 5 square of its kind, all at one life but a single
	// neighbour at another, on each pixel of the square in turn: an off device takes the neighbour's on state,
	// and an on one follows a neighbour that counts down.
	void ExpectCentreFollowsAnyPixelOfTheSquare(int t)
	{
		for (auto [life, neighbourLife, expected] : {std::tuple{0, 10, 10}, {10, 5, 9}})
		{
			for (int dx = -2; dx <= 2; dx++)
			{
				for (int dy = -2; dy <= 2; dy++)
				{
					if (!dx && !dy)
					{
						continue;
					}
					SCOPED_TRACE(testing::Message() << life << " at " << dx << ", " << dy);
					ExpectCentreFollows(t, life, dx, dy, neighbourLife, expected);
				}
			}
		}
	}

private:
	void ExpectCentreFollows(int t, int life, int dx, int dy, int neighbourLife, int expected)
	{
		sim->ClearSim();
		int own = -1;
		for (int sx = -2; sx <= 2; sx++)
		{
			for (int sy = -2; sy <= 2; sy++)
			{
				int placed = Place(t, X + sx, Y + sy);
				sim->parts[placed].life = sx == dx && sy == dy ? neighbourLife : life;
				own = sx || sy ? own : placed;
			}
		}
		Update(own);
		EXPECT_EQ(sim->parts[own].life, expected);
	}
};
}
