// Tests of PSTN: triggers, the stroke of a line, pushing and pulling columns, frame blocks and the limits.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/WallType.h"
#include "simulation/elements/PSTN.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(PistonRecord, MatchesTheDefinitionBlock)
{
	const support::DefinitionRow row = { PT_PSTN, &Element::Element_PSTN, "DEFAULT_PT_PSTN", "PSTN",
		"Piston, extends and pushes particles.", 0xAA9999, SC_FORCE, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f,
		0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH, NT };
	const Element& element = GetElementTable()[PT_PSTN];
	support::ExpectDefinedFields(element, row);
	EXPECT_EQ(element.Update, &Element_PSTN::update);
	EXPECT_EQ(element.Graphics, &Element_PSTN::graphics);
	EXPECT_EQ(element.CtypeDraw, &Element_PSTN::ctypeDraw);
	EXPECT_EQ(element.DefaultProperties.temp, 283.15f);
}

class Piston : public testing::Test
{
protected:
	void SetUp() override
	{
		// Has to run before a test body places PT_FRME, which the frame tests need as a solid.
		test::DefineElement(*sim, PT_FRME, TYPE_SOLID, 100);
	}

	// Base pistons from (X, Y) rightwards, the first at temperature first, then the arm segments; the index of
	// the piston at (X, Y).
	int PlaceLine(int bases, int arm, float first = 283.15f)
	{
		int piston = support::Place(*sim, PT_PSTN, X, Y);
		sim->parts[piston].temp = first;
		for (int k = 1; k < bases; k++)
		{
			support::Place(*sim, PT_PSTN, X + k, Y);
		}
		for (int k = 0; k < arm; k++)
		{
			// A life other than 0 is what tells an arm segment from a base piston, here and in
			// ArmLength.
			sim->parts[support::Place(*sim, PT_PSTN, X + bases + k, Y)].life = 1;
		}
		return piston;
	}

	// A spark of life on a conductor of element conductor left of the line.
	void Trigger(int conductor, int life = 3)
	{
		int i = support::Place(*sim, conductor, X - 1, Y);
		sim->parts[i].type = PT_SPRK;
		sim->parts[i].ctype = conductor;
		sim->parts[i].life = life;
		// The map entry packs index and type together, so without this rewrite the map would still
		// report the conductor after parts[i] has become a spark.
		sim->pmap[Y][X - 1] = PmapEntry(i, PT_SPRK);
	}

	int ArmLength() const
	{
		int length = 0;
		// Counts segments across the whole simulation, so a test must clear an old line before it
		// measures a new one.
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			length += sim->parts[i].type == PT_PSTN && sim->parts[i].life;
		}
		return length;
	}

	int At(int x, int y) const
	{
		return support::TypeAt(*sim, x, y);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct StrokeCase
{
	float temperature;
	int arm;
};

TEST_F(Piston, EachBasePistonAddsToTheStrokeByItsTemperature)
{
	// The expected arms fit one pixel per full 10 degrees above 273.15, taken from the first of
	// the two bases: 295.15 is 22 above and gives 2, 288.15 is 15 above and gives 1. A piston
	// below 273.15 adds 0, and 1e30 is held at 255.
	const StrokeCase cases[] = {
		{ 283.15f, 1 }, { 295.15f, 2 }, { 373.15f, 10 }, { 288.15f, 1 }, { 278.15f, 0 }, { 268.15f, 0 },
		{ 1e30f, 255 },
	};
	for (const StrokeCase& c : cases)
	{
		SCOPED_TRACE(c.temperature);
		int piston = PlaceLine(2, 0, c.temperature);
		Trigger(PT_PSCN);
		support::RunUpdate(*sim, piston);
		EXPECT_EQ(ArmLength(), c.arm);
		sim->ClearSim();
	}
}

TEST_F(Piston, OnlyASparkOfLifeThreeBesideABasePistonWithAPartnerActs)
{
	for (int life : { 2, 4 })
	{
		int piston = PlaceLine(2, 0);
		Trigger(PT_PSCN, life);
		support::RunUpdate(*sim, piston);
		EXPECT_EQ(ArmLength(), 0) << life;
		sim->ClearSim();
	}
	// At 373.15 a piston with a partner would extend by 10, so a length of 0 here comes from the
	// missing partner and not from a short stroke.
	int lone = PlaceLine(1, 0, 373.15f);
	Trigger(PT_PSCN);
	support::RunUpdate(*sim, lone);
	EXPECT_EQ(ArmLength(), 0) << "no base piston beside it";
}

TEST_F(Piston, ExtendingPushesTheColumnUpToItsFreeCells)
{
	// Three bases at the default temperature give a stroke of 2. The sand at X + 3, X + 4 and X +
	// 6 ends at X + 5 to X + 7, having used up the gaps at X + 5 and X + 7.
	int piston = PlaceLine(3, 0);
	support::Place(*sim, PT_SAND, X + 3, Y);
	support::Place(*sim, PT_SAND, X + 4, Y);
	support::Place(*sim, PT_SAND, X + 6, Y);
	Trigger(PT_PSCN);
	support::RunUpdate(*sim, piston);
	EXPECT_EQ(ArmLength(), 2);
	EXPECT_EQ(At(X + 4, Y), PT_PSTN);
	EXPECT_EQ(At(X + 5, Y), PT_SAND) << "the column closed up over the two free cells";
	EXPECT_EQ(At(X + 6, Y), PT_SAND);
	EXPECT_EQ(At(X + 7, Y), PT_SAND);
	EXPECT_EQ(At(X + 8, Y), 0);
}

struct BlockedCase
{
	const char* name;
	int pushLimit;
	int block;
	bool wall;
};

TEST_F(Piston, APushStopsAtTheBlockElementAWallOrThePushLimit)
{
	// Two grains lie ahead of a stroke of 1. The first row names sand itself as the block element,
	// the second ends the column at a wall, and the third allows one particle where two would have
	// to move.
	const BlockedCase cases[] = {
		{ "block element", 0, PT_SAND, false },
		{ "wall", 0, 0, true },
		{ "push limit", 1, 0, false },
	};
	for (const BlockedCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		int piston = PlaceLine(2, 0);
		sim->parts[piston].tmp = c.pushLimit;
		sim->parts[piston].ctype = c.block;
		support::Place(*sim, PT_SAND, X + 2, Y);
		support::Place(*sim, PT_SAND, X + 3, Y);
		if (c.wall)
		{
			sim->wallMap[Y / CELL][(X + 4) / CELL] = WL_WALL;
		}
		Trigger(PT_PSCN);
		support::RunUpdate(*sim, piston);
		EXPECT_EQ(ArmLength(), 0);
		EXPECT_EQ(At(X + 2, Y), PT_SAND);
		sim->ClearSim();
		// Put back to 0 by hand so that the next row cannot meet this wall.
		sim->wallMap[Y / CELL][(X + 4) / CELL] = 0;
	}
}

TEST_F(Piston, TheArmStopsGrowingAtItsLimit)
{
	int piston = PlaceLine(3, 1);
	sim->parts[piston].tmp2 = 2;
	Trigger(PT_PSCN);
	support::RunUpdate(*sim, piston);
	EXPECT_EQ(ArmLength(), 2) << "a stroke of 2 is cut to the one segment left";
	// The spark is still in place with life 3, so this second run is triggered too and shows that
	// an arm at its limit stays as it is.
	support::RunUpdate(*sim, piston);
	EXPECT_EQ(ArmLength(), 2);
}

TEST_F(Piston, RetractingRemovesSegmentsAndPullsWhatSticksToTheEnd)
{
	int piston = PlaceLine(2, 2);
	support::Place(*sim, PT_SAND, X + 4, Y);
	support::Place(*sim, PT_SAND, X + 5, Y);
	Trigger(PT_NSCN);
	// The stroke is 1: the arm's end moves from X + 3 to X + 2, and the two grains in front of it
	// follow by one cell.
	support::RunUpdate(*sim, piston);
	EXPECT_EQ(ArmLength(), 1);
	EXPECT_EQ(At(X + 3, Y), PT_SAND);
	EXPECT_EQ(At(X + 4, Y), PT_SAND);
	EXPECT_EQ(At(X + 5, Y), 0);
	sim->ClearSim();

	piston = PlaceLine(2, 0);
	Trigger(PT_NSCN);
	support::RunUpdate(*sim, piston);
	EXPECT_EQ(support::CountOf(*sim, PT_PSTN), 2) << "no arm, nothing to retract";
}

struct DimCase
{
	uint32_t piston, segment;
};

TEST_F(Piston, SegmentsTakeThePistonsDecorationDimmed)
{
	// Each colour byte drops by 60 and stops at 0, while the top byte stays: in 0xFF103C50, 0x10
	// and 0x3C become 0 and 0x50 (80) becomes 0x14 (20).
	const DimCase cases[] = { { 0x80FFFFFF, 0x80C3C3C3 }, { 0xFF103C50, 0xFF000014 }, { 0, 0 } };
	for (const DimCase& c : cases)
	{
		SCOPED_TRACE(c.piston);
		int piston = PlaceLine(2, 0);
		sim->parts[piston].dcolour = c.piston;
		Trigger(PT_PSCN);
		support::RunUpdate(*sim, piston);
		EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y][X + 2])].dcolour, c.segment);
		sim->ClearSim();
	}
}

TEST_F(Piston, AFrameLineMovesAsOneBlockByItsLeastRoomAndPullsBack)
{
	int piston = PlaceLine(3, 0);
	sim->parts[piston].ctype = PT_DMND;
	for (int dy = -1; dy <= 1; dy++)
	{
		support::Place(*sim, PT_FRME, X + 3, Y + dy);
	}
	// The stroke is 2, but this diamond leaves the frame at Y + 1 only one free cell, X + 4, so
	// the whole block moves by 1. Diamond is also the piston's block element, so it is not pushed
	// along.
	support::Place(*sim, PT_DMND, X + 5, Y + 1);
	Trigger(PT_PSCN);
	support::RunUpdate(*sim, piston);
	for (int dy = -1; dy <= 1; dy++)
	{
		EXPECT_EQ(At(X + 4, Y + dy), PT_FRME) << dy;
	}
	EXPECT_EQ(At(X + 3, Y), PT_PSTN);
	EXPECT_EQ(At(X + 3, Y - 1), 0);
	EXPECT_EQ(ArmLength(), 1);

	sim->KillPart(PmapIndex(sim->pmap[Y + 1][X + 5]));
	support::Place(*sim, PT_SAND, X + 5, Y - 1);
	support::Place(*sim, PT_SAND, X + 5, Y + 1);
	sim->parts[PmapIndex(sim->pmap[Y + 1][X + 4])].tmp = 1;
	// The old spark has to go first, because Trigger places the new one on the same pixel.
	sim->KillPart(PmapIndex(sim->pmap[Y][X - 1]));
	Trigger(PT_NSCN);
	support::RunUpdate(*sim, piston);
	for (int dy = -1; dy <= 1; dy++)
	{
		EXPECT_EQ(At(X + 3, Y + dy), PT_FRME) << dy;
	}
	EXPECT_EQ(ArmLength(), 0);
	EXPECT_EQ(At(X + 4, Y - 1), PT_SAND) << "a sticky frame drags what lies on its front";
	EXPECT_EQ(At(X + 5, Y + 1), PT_SAND) << "a frame with tmp set drags only frames";
}

TEST_F(Piston, RetractingAFrameNeedsRoomBehindEachOfItsSideCells)
{
	int piston = PlaceLine(3, 1);
	for (int dy = -1; dy <= 1; dy++)
	{
		support::Place(*sim, PT_FRME, X + 4, Y + dy);
	}
	// This diamond lies behind the frame at Y + 1. One filled cell there holds the whole block,
	// although the middle frame has only the arm itself behind it.
	support::Place(*sim, PT_DMND, X + 3, Y + 1);
	Trigger(PT_NSCN);
	support::RunUpdate(*sim, piston);
	EXPECT_EQ(ArmLength(), 1);
	EXPECT_EQ(At(X + 4, Y), PT_FRME);
}

TEST_F(Piston, DrawingSetsTheBlockElementExceptFrame)
{
	int piston = PlaceLine(1, 0);
	EXPECT_FALSE(Element_PSTN::ctypeDraw(sim.get(), piston, PT_FRME, 0));
	EXPECT_EQ(sim->parts[piston].ctype, 0);
	EXPECT_TRUE(Element_PSTN::ctypeDraw(sim.get(), piston, PT_SAND, 0));
	EXPECT_EQ(sim->parts[piston].ctype, PT_SAND);
	// A piston is refused as well, and the sand set before survives the refusal.
	EXPECT_FALSE(Element_PSTN::ctypeDraw(sim.get(), piston, PT_PSTN, 0));
	EXPECT_EQ(sim->parts[piston].ctype, PT_SAND);
}

TEST_F(Piston, TheFirstDirectionThatActsWins)
{
	int piston = support::Place(*sim, PT_PSTN, X, Y);
	support::Place(*sim, PT_PSTN, X - 1, Y);
	support::Place(*sim, PT_PSTN, X + 1, Y);
	support::Place(*sim, PT_DMND, X - 2, Y);
	sim->parts[piston].ctype = PT_DMND;
	// Placed above the piston by hand because Trigger's pixel, X - 1, holds a base here.
	int spark = support::Place(*sim, PT_PSCN, X, Y - 1);
	sim->parts[spark].type = PT_SPRK;
	sim->parts[spark].ctype = PT_PSCN;
	sim->parts[spark].life = 3;
	sim->pmap[Y - 1][X] = PmapEntry(spark, PT_SPRK);
	support::RunUpdate(*sim, piston);
	EXPECT_EQ(At(X + 2, Y), PT_PSTN) << "leftwards the block element stops the push; rightwards acts";
	EXPECT_EQ(ArmLength(), 1);
}
}
