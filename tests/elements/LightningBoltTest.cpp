// Tests of the lightning bolt LIGH: its record, its aim, what it does to its neighbours, its growth and a strong
// bolt running out.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "ChainTestSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/LIGH.h"

namespace
{
namespace support = test::element;

// Places LIGH points by hand on a fresh simulation and runs single updates, so each effect of a
// bolt can be checked as an exact number. The random draws are predicted by a second generator: a
// helper seeds the one the element uses and hands back a copy, and the test repeats the same draws
// in the same order. A point's tmp2 holds its state, tmp its direction in degrees and life its
// power. The tests start with creation and aim, go on to the effects on neighbours, pressure and
// ambient heat, then to the drawing of segments, and end with a strong bolt run frame by frame.
constexpr int X = 200;
constexpr int Y = 100;
constexpr int GRAVITY_MODE_OFF = 1;
// tmp2 states
constexpr int BODY = 0;
// A point in this state has finished its work; its next update removes it.
constexpr int SPENT = -1;

TEST(LightningBoltRecord, MatchesTheDefinitionTable)
{
	support::ExpectRecords({
		{ PT_LIGH, &Element::Element_LIGH, "DEFAULT_PT_LIGH", "LIGH",
			"Lightning. Change the brush size to set the size of the lightning.", 0xFFFFC0, SC_EXPLOSIVE, 1, 1,
			TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT,
			IPH, NT, ITL, NT, ITH, NT, &Element_LIGH::update, &Element_LIGH::graphics, &Element_LIGH::create, 295.15f, 0,
			0 },
	});
}

class Lightning : public testing::Test
{
protected:
	// A body point of the default bolt (power 2925: p10 292, p35 83, p50 58, p100 29, p400 7, pd 2250).
	int Body(int x = X, int y = Y)
	{
		// Creation leaves tmp2 at 4 and life at 30, so the state is overwritten here to get a
		// point that acts on its surroundings without growing, while the default power stays.
		int i = support::Place(*sim, PT_LIGH, x, y);
		sim->parts[i].tmp2 = BODY;
		return i;
	}
	float Pressure(int x = X, int y = Y) const
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// Power comes from the brush value: -1 gives the default life of 30, 20 is taken as it is, and 80
// is cut to 55. The temperature follows as 150 times the life, for example 20 * 150 = 3000.
TEST_F(Lightning, NewBoltAimsWithinTwentyDegreesOfGravityWithItsPower)
{
	struct Case
	{
		int value, life;
		float temp;
	};
	for (Case row : { Case{ -1, 30, 4500.0f }, Case{ 20, 20, 3000.0f }, Case{ 80, 55, 8250.0f } })
	{
		SCOPED_TRACE(row.value);
		// The copy has to be taken before the bolt is placed, because creation itself draws the
		// spread of the aim.
		RandomGenerator replay = support::SeedInstance(row.value + 100);
		int i = support::Place(*sim, PT_LIGH, X, Y, row.value);
		EXPECT_EQ(sim->parts[i].life, row.life);
		EXPECT_EQ(sim->parts[i].temp, row.temp);
		EXPECT_EQ(sim->parts[i].tmp2, 4);
		EXPECT_EQ(sim->parts[i].tmp, 270 + replay.Between(-20, 20)) << "straight down is 270 degrees";
		sim->KillPart(i);
	}
}

TEST_F(Lightning, WithoutGravityTheStartDirectionIsRandom)
{
	sim->gravityMode = GRAVITY_MODE_OFF;
	RandomGenerator replay = support::SeedInstance(4);
	int i = support::Place(*sim, PT_LIGH, X, Y);
	// The first draw picks a heading in thousandths of a radian, the second the usual spread. The
	// sine is negated because y grows downwards on the screen. With a = 1.571 the heading
	// truncates to -90 degrees; a spread of 5 then gives (-90 + 5 + 360) % 360 = 275.
	float a = float(replay.Between(0, 6283)) * 0.001f;
	int degrees = int(double(std::atan2(-0.04f * std::sin(a), 0.04f * std::cos(a))) * 57.29577951308232);
	EXPECT_EQ(sim->parts[i].tmp, (degrees + replay.Between(-20, 20) + 360) % 360);
}

TEST_F(Lightning, PointsMoveThroughTheirStatesAndVanish)
{
	struct Case
	{
		int tmp2, life, after;
	};
	// States 4 and 1 are given a life of 1 and 0, too little power to draw a segment, so they must
	// end as spent points with no new LIGH beside them.
	for (Case row : { Case{ 3, 30, BODY }, Case{ BODY, 30, SPENT }, Case{ 4, 1, SPENT }, Case{ 1, 0, SPENT } })
	{
		SCOPED_TRACE(row.tmp2);
		sim->ClearSim();
		int i = Body();
		sim->parts[i].tmp2 = row.tmp2;
		sim->parts[i].life = row.life;
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		EXPECT_EQ(sim->parts[i].tmp2, row.after);
		EXPECT_EQ(support::CountOf(*sim, PT_LIGH), 1) << "no growth";
	}
	sim->ClearSim();
	int i = Body();
	sim->parts[i].tmp2 = SPENT;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].type, 0);
}

TEST_F(Lightning, NeighboursAreHeatedSparkedOrLeftAloneByTheirElement)
{
	// A value of -1 in expectedLife or expectedTempRise means that the field is not checked; a
	// sparked metal uses it for both.
	struct Case
	{
		const char* name;
		int neighbour;
		int life;
		int expectedType, expectedLife;
		float expectedTempRise, expectedPressure;
	};
	for (Case row : {
			 Case{ "diamond gains p10 only", PT_DMND, 0, PT_DMND, 0, 292.0f, 0.0f },
			 Case{ "other lightning is ignored", PT_LIGH, 30, PT_LIGH, 30, 0.0f, 0.0f },
			 Case{ "stone gains pd and air p400", PT_STNE, 0, PT_STNE, 0, 2250.0f, 7.0f },
			 Case{ "burning coal is not sparked", PT_COAL, 110, PT_COAL, 99, 2250.0f, 7.0f },
			 Case{ "metal is sparked", PT_METL, 0, PT_SPRK, -1, -1.0f, 7.0f },
			 Case{ "busy metal is not", PT_METL, 3, PT_METL, 3, 2250.0f, 7.0f },
		 })
	{
		SCOPED_TRACE(row.name);
		// The table holds totals and not changes in pressure, so each row needs a cleared field.
		sim->ClearSim();
		int i = Body();
		int n = support::Place(*sim, row.neighbour, X + 1, Y - 2);
		sim->parts[n].life = row.life;
		// Read after placing, since the rise is measured from whatever temperature the neighbour's
		// element starts with.
		float before = sim->parts[n].temp;
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[n].type, row.expectedType);
		if (row.expectedLife >= 0)
		{
			EXPECT_EQ(sim->parts[n].life, row.expectedLife);
		}
		if (row.expectedTempRise >= 0.0f)
		{
			EXPECT_FLOAT_EQ(sim->parts[n].temp, before + row.expectedTempRise);
		}
		EXPECT_FLOAT_EQ(Pressure(), row.expectedPressure);
	}
}

TEST_F(Lightning, FlammableNeighboursIgniteOnlyBesideAnEmptyPixelUnlessExplosive)
{
	for (bool crowded : { false, true })
	{
		SCOPED_TRACE(crowded);
		sim->ClearSim();
		int i = Body();
		int wood = support::Place(*sim, PT_WOOD, X + 1, Y);
		if (crowded)
		{
			// Fills what is still free of the eight pixels around the bolt, leaving the wood in
			// place. Diamond serves as filler because it takes heat from the bolt but adds no
			// pressure and does not burn.
			for (int dx = -1; dx <= 1; dx++)
			{
				for (int dy = -1; dy <= 1; dy++)
				{
					if ((dx || dy) && !sim->pmap[Y + dy][X + dx])
					{
						support::Place(*sim, PT_DMND, X + dx, Y + dy);
					}
				}
			}
		}
		// Picks a generator whose first draw passes the 20 in 1000 chance, so that in the open
		// case the wood is sure to catch fire and in the crowded one luck cannot be what spared
		// it.
		RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator& random) {
			return random.Chance(20, 1000);
		});
		support::RunUpdate(*sim, i);
		if (crowded)
		{
			EXPECT_EQ(sim->parts[wood].type, PT_WOOD);
			continue;
		}
		// Uses up the ignition draw, so that the next number from the copy is the one that set the
		// fire's life.
		replay.Chance(20, 1000);
		ASSERT_EQ(sim->parts[wood].type, PT_FIRE);
		EXPECT_EQ(sim->parts[wood].life, replay.Between(180, 259));
		EXPECT_FLOAT_EQ(sim->parts[wood].temp,
			std::min(10.0f + sim->elements[PT_FIRE].DefaultProperties.temp + 2250.0f, 9999.0f));
	}
}

// The fuel is heated twice, by the full power and by pd: 300 + 2925 + 2250 = 5475, below the cap
// of 9999. The pressure likewise has two parts, p35 for the fuel and p400 for the ordinary hit: 83
// + 7 = 90. After the chance of 1 in 3 the draws come in the order life, vx, vy.
TEST_F(Lightning, NuclearFuelHeatsRaisesThePressureAndMayBecomeANeutron)
{
	int i = Body();
	int fuel = support::Place(*sim, PT_PLUT, X - 2, Y + 1);
	sim->parts[fuel].temp = 300.0f;
	RandomGenerator replay = test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 3);
	});
	support::RunUpdate(*sim, i);
	replay.Chance(1, 3);
	ASSERT_EQ(sim->parts[fuel].type, PT_NEUT);
	EXPECT_EQ(sim->parts[fuel].life, replay.Between(480, 959));
	EXPECT_EQ(sim->parts[fuel].vx, float(replay.Between(-5, 5)));
	EXPECT_EQ(sim->parts[fuel].vy, float(replay.Between(-5, 5)));
	EXPECT_FLOAT_EQ(sim->parts[fuel].temp, std::min(300.0f + 2925.0f + 2250.0f, 9999.0f));
	EXPECT_FLOAT_EQ(Pressure(), 83.0f + 7.0f);
}

TEST_F(Lightning, AmbientHeatRisesByP50PerPointNeverPast9999)
{
	sim->aheatEnable = 1;
	int i = Body();
	// Close enough to the limit that adding p50 would overshoot: 9990 + 58 = 10048, which is held
	// at 9999. The second point starts at 300 and shows the plain sum, 358.
	sim->ambientHeatMap[Y / CELL][X / CELL] = 9990.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->ambientHeatMap[Y / CELL][X / CELL], 9999.0f);
	int j = Body(X + 40);
	sim->ambientHeatMap[Y / CELL][(X + 40) / CELL] = 300.0f;
	support::RunUpdate(*sim, j);
	EXPECT_EQ(sim->ambientHeatMap[Y / CELL][(X + 40) / CELL], 358.0f);
}

TEST_F(Lightning, SegmentEndCarriesTwoThirdsOfThePowerToItsEndPoint)
{
	int i = support::Place(*sim, PT_LIGH, X, Y);
	sim->parts[i].tmp = 270;
	sim->parts[i].tmp2 = 1;
	// Seeded after the bolt is placed, so the draws made by its creation do not shift the replay.
	RandomGenerator replay = support::SeedInstance(8);
	support::RunUpdate(*sim, i);
	int angle = (270 + replay.Between(-30, 30)) % 360;
	// The length is one and a half times the life plus 0 to 30, here 45 to 75 pixels. With draws
	// of 0 and 15 the angle is 270 and the length 60, so the end lies at (200, 160) and the rows
	// 100 to 160 hold 61 points.
	int length = int(30 * 1.5 + replay.Between(0, 30));
	double radians = angle * 0.017453292519943295;
	int endX = X + int(length * std::cos(radians));
	int endY = Y + int(-(std::sin(radians) * length));
	uint32_t end = sim->pmap[endY][endX];
	ASSERT_EQ(PmapType(end), PT_LIGH);
	const Particle& point = sim->parts[PmapIndex(end)];
	// The draws for the end point's state and life loss are not replayed, so both outcomes are
	// accepted.
	EXPECT_TRUE(point.tmp2 == 1 || point.tmp2 == 2);
	EXPECT_TRUE(point.life == 20 || point.life == 19) << "two thirds of 30, less 0 or 1: " << point.life;
	EXPECT_EQ(point.tmp, angle);
	EXPECT_EQ(point.temp, 4500.0f);
	EXPECT_EQ(sim->parts[i].tmp2, SPENT);
	// Within 30 degrees of straight down the segment is steep: one point per row, the first on the origin's pixel.
	EXPECT_EQ(support::CountOf(*sim, PT_LIGH), std::abs(endY - Y) + 1);
	// The points between origin and end keep the full life of 30; the loss of power applies to the
	// end point.
	for (int slot = 0; slot <= sim->lastParticleIndex; slot++)
	{
		const Particle& p = sim->parts[slot];
		if (p.type == PT_LIGH && slot != i && slot != PmapIndex(end))
		{
			EXPECT_EQ(p.tmp2, BODY);
			EXPECT_EQ(p.life, 30);
		}
	}
}

TEST_F(Lightning, SegmentsStopAtBlackHolesAndPassWallsOfMatter)
{
	for (int obstacle : { PT_NBHL, PT_DMND })
	{
		SCOPED_TRACE(obstacle);
		sim->ClearSim();
		support::Place(*sim, obstacle, X + 5, Y);
		sim->parts[support::Place(*sim, PT_STNE, X - 1, Y + 1)].life = 0;
		// A level line of eleven pixels with the obstacle on the sixth, which leaves the five
		// pixels X + 6 to X + 10 to count behind it.
		Element_LIGH::createLine(sim.get(), X, Y, X + 10, Y, 4500, 30, 0, 1);
		int beyond = 0;
		for (int x = X + 6; x <= X + 10; x++)
		{
			beyond += PmapType(sim->pmap[Y][x]) == PT_LIGH;
		}
		EXPECT_EQ(beyond, obstacle == PT_NBHL ? 0 : 5);
		// Shows that the line did reach the obstacle; without this check a line that was not drawn
		// at all would pass the black hole case.
		EXPECT_EQ(PmapType(sim->pmap[Y][X + 4]), PT_LIGH);
	}
}

TEST_F(Lightning, StrongBoltEndsWithinBoundedFrames)
{
	// Sparked conductors keep their element's count (the core's rule), so the field holds only fuel.
	support::SeedInstance(12);
	for (int k = 0; k < 30; k++)
	{
		support::Place(*sim, PT_WOOD, 140 + k, 300);
	}
	support::Place(*sim, PT_LIGH, 150, 60, 55);
	int frames = test::chain::RunChain(*sim, 100, [&] { return support::CountOf(*sim, PT_LIGH) == 0; });
	// Guards against a pass by a bolt that was missing or gone at once.
	EXPECT_GT(frames, 1);
}
}
