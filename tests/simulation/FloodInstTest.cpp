// Tests of the instant-conductor fill: crossings, junctions and refusals.
#include <gtest/gtest.h>

#include "SimulationTestSupport.h"

namespace
{
class FloodInst : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_INST, TYPE_SOLID | PROP_CONDUCTS, 100);
		test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100);
	}

	// Both ends are included, and different rows and columns give a solid block. Occupied pixels
	// are skipped, so two crossing lines share one particle at the crossing.
	void Line(int x1, int y1, int x2, int y2)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				if (!sim->pmap[y][x])
				{
					ASSERT_GE(sim->CreatePart(-1, x, y, PT_INST), 0);
				}
			}
		}
	}

	// A conductor that has been sparked changes its type to PT_SPRK, so the map entry is enough to
	// tell.
	bool Sparked(int x, int y) const
	{
		return PmapType(sim->pmap[y][x]) == PT_SPRK;
	}

	int CountSparked(int x1, int y1, int x2, int y2) const
	{
		int count = 0;
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				count += Sparked(x, y);
			}
		}
		return count;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(FloodInst, PlusCrossingStartedOnTheHorizontalLineSparksOnlyThatLine)
{
	Line(90, 100, 110, 100);
	Line(100, 90, 100, 110);
	EXPECT_EQ(sim->FloodINST(95, 100), 1);
	// Columns 90 to 110 give 21 sparks, with the crossing pixel among them; the ten pixels above
	// and the ten below it stay unsparked.
	EXPECT_EQ(CountSparked(90, 100, 110, 100), 21);
	EXPECT_EQ(CountSparked(100, 90, 100, 99), 0);
	EXPECT_EQ(CountSparked(100, 101, 100, 110), 0);
	const Particle& spark = sim->parts[PmapIndex(sim->pmap[100][95])];
	EXPECT_EQ(spark.life, 4);
	// The spark remembers in ctype which element it replaced.
	EXPECT_EQ(spark.ctype, PT_INST);
}

TEST_F(FloodInst, PlusCrossingStartedOnTheVerticalLineJumpsTheCrossingPixel)
{
	Line(90, 100, 110, 100);
	Line(100, 90, 100, 110);
	EXPECT_EQ(sim->FloodINST(100, 95), 1);
	// The vertical line has 21 pixels and the crossing is left out, so 20 are sparked. The fill
	// must step over column 100, row 100 to reach the lower half.
	EXPECT_EQ(CountSparked(100, 90, 100, 110), 20);
	EXPECT_FALSE(Sparked(100, 100));
	EXPECT_EQ(CountSparked(90, 100, 110, 100), 0);
}

TEST_F(FloodInst, TJunctionSparksBothLinesFromEitherEnd)
{
	for (auto [x, y] : {std::pair{95, 100}, std::pair{100, 108}})
	{
		sim->ClearSim();
		Line(90, 100, 110, 100);
		// This line starts below the horizontal one, so nothing continues above row 100 and the
		// meeting point counts as a junction: 21 + 10 = 31 sparks.
		Line(100, 101, 100, 110);
		EXPECT_EQ(sim->FloodINST(x, y), 1);
		EXPECT_EQ(CountSparked(90, 100, 110, 110), 31) << "started at " << x << "," << y;
	}
}

TEST_F(FloodInst, FillsABlockUpToTheBorderColumns)
{
	Line(0, 50, 611, 52);
	EXPECT_EQ(sim->FloodINST(300, 51), 1);
	// Columns 3 to 608 are 606 pixels in each of three rows, 1818 in total.
	EXPECT_EQ(CountSparked(3, 50, 608, 52), 606 * 3);
	EXPECT_EQ(CountSparked(0, 50, 2, 52), 0);
	EXPECT_EQ(CountSparked(609, 50, 611, 52), 0);
}

TEST_F(FloodInst, RefusesAStartThatIsNotUnsparkedInst)
{
	Line(90, 100, 95, 100);
	// A life other than 0 marks this pixel as not ready for a spark. The second call starts on an
	// empty pixel; both return 1 without sparking.
	sim->parts[PmapIndex(sim->pmap[100][90])].life = 2;
	EXPECT_EQ(sim->FloodINST(90, 100), 1);
	EXPECT_EQ(sim->FloodINST(50, 50), 1);
	EXPECT_EQ(CountSparked(90, 100, 95, 100), 0);
}

TEST_F(FloodInst, GivesUpWhenSparksCannotBeMade)
{
	Line(90, 100, 95, 101);
	// With the spark element disabled, the two rows stay unchanged and the fill has to end itself
	// with -1.
	sim->elements[PT_SPRK].Enabled = 0;
	EXPECT_EQ(sim->FloodINST(92, 100), -1);
	EXPECT_EQ(CountSparked(90, 100, 95, 101), 0);
}
}
