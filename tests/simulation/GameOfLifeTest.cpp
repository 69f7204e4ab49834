// Tests of the Game-of-Life pass: standard patterns, wrapping, mixed types, dying states, stasis walls, and the
// legacy element numbers of the Life types.
#include <algorithm>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "ElementUpdateSupport.h"
#include "simulation/WallType.h"

namespace
{
namespace support = test::element;

using Pixels = std::set<std::pair<int, int>>;

// Life types by index.
constexpr int GOL = 0;
constexpr int HLIF = 1;
constexpr int GNAR = 16;
constexpr int MYST = 18;
constexpr int STAR = 21;
constexpr int BRAN = 23;

// The LIFE element's creation: a value that names a Life type starts a cell of it in its full state.
void CreateCell(Simulation* sim, int i, int, int, int, int v)
{
	if (v >= 0 && v < NGOL)
	{
		sim->parts[i].ctype = v;
		sim->parts[i].tmp = sim->lifeRules[v + 1][9] - 1;
	}
}

class GameOfLife : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_LIFE, TYPE_SOLID | PROP_LIFE, 100).Create = &CreateCell;
	}

	int Cell(int type, int x, int y)
	{
		return support::Place(*sim, PT_LIFE, x, y, type);
	}

	void Cells(int type, const Pixels& pixels)
	{
		for (const auto& [x, y] : pixels)
		{
			Cell(type, x, y);
		}
	}

	// The pixels holding LIFE particles, over the whole field.
	Pixels LivingPixels() const
	{
		Pixels pixels;
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			if (sim->parts[i].type == PT_LIFE)
			{
				pixels.insert({PixelOf(sim->parts[i].x), PixelOf(sim->parts[i].y)});
			}
		}
		return pixels;
	}

	const Particle& ParticleAt(int x, int y) const
	{
		return sim->parts[PmapIndex(sim->pmap[y][x])];
	}

	void Generations(int count)
	{
		for (int generation = 0; generation < count; generation++)
		{
			sim->UpdateLife();
		}
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(GameOfLife, BlinkerTurnsIntoAColumnOfFullStateCells)
{
	Cells(GOL, {{100, 100}, {101, 100}, {102, 100}});
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{101, 99}, {101, 100}, {101, 101}}));
	for (int y = 99; y <= 101; y++)
	{
		EXPECT_EQ(ParticleAt(101, y).tmp, 1) << y;
		EXPECT_EQ(ParticleAt(101, y).ctype, GOL) << y;
	}
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{100, 100}, {101, 100}, {102, 100}}));
}

TEST_F(GameOfLife, BlockStaysAndTheCounterIsReset)
{
	const Pixels block = {{200, 200}, {201, 200}, {200, 201}, {201, 201}};
	Cells(GOL, block);
	sim->lifeFrameCounter = 5;
	Generations(3);
	EXPECT_EQ(LivingPixels(), block);
	EXPECT_EQ(sim->lifeFrameCounter, 0);
}

Pixels Shifted(const Pixels& pixels, int dx, int dy)
{
	Pixels shifted;
	for (const auto& [x, y] : pixels)
	{
		shifted.insert({x + dx, y + dy});
	}
	return shifted;
}

// A glider heading right and down: every 4 generations the same shape one pixel further on each axis.
const Pixels GLIDER = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

TEST_F(GameOfLife, GliderMovesOneDiagonalStepEveryFourGenerations)
{
	Cells(GOL, Shifted(GLIDER, 300, 200));
	Generations(4);
	EXPECT_EQ(LivingPixels(), Shifted(GLIDER, 301, 201));
	Generations(8);
	EXPECT_EQ(LivingPixels(), Shifted(GLIDER, 303, 203));
}

TEST_F(GameOfLife, BlinkerAcrossTheRightEdgeWraps)
{
	Cells(GOL, {{606, 150}, {607, 150}, {4, 150}});
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{607, 149}, {607, 150}, {607, 151}}));
}

TEST_F(GameOfLife, BlinkerAcrossTheBottomEdgeWraps)
{
	Cells(GOL, {{300, 378}, {300, 379}, {300, 4}});
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{299, 379}, {300, 379}, {301, 379}}));
}

// Leaving the area at the right (bottom), the glider re-enters at x = 4 (y = 4).
TEST_F(GameOfLife, GlidersReenterAtTheOppositeEdges)
{
	Cells(GOL, Shifted(GLIDER, 605, 100));
	Generations(12);
	Pixels expected;
	for (const auto& [x, y] : Shifted(GLIDER, 608, 103))
	{
		expected.insert({x > 607 ? x - 604 : x, y});
	}
	EXPECT_EQ(LivingPixels(), expected);

	sim->ClearSim();
	Cells(GOL, Shifted(GLIDER, 100, 377));
	Generations(12);
	expected.clear();
	for (const auto& [x, y] : Shifted(GLIDER, 103, 380))
	{
		expected.insert({x, y > 379 ? y - 376 : y});
	}
	EXPECT_EQ(LivingPixels(), expected);
}

TEST_F(GameOfLife, LoneGnarlCellDiesAndSeedsAllEightNeighbours)
{
	Cell(GNAR, 150, 150);
	sim->UpdateLife();
	Pixels ring;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				ring.insert({150 + dx, 150 + dy});
			}
		}
	}
	EXPECT_EQ(LivingPixels(), ring);
	EXPECT_EQ(ParticleAt(149, 149).ctype, GNAR);
}

TEST_F(GameOfLife, LoneMysteryCellSurvives)
{
	Cell(MYST, 150, 150);
	Generations(2);
	EXPECT_EQ(LivingPixels(), (Pixels{{150, 150}}));
	EXPECT_EQ(ParticleAt(150, 150).tmp, 1);
}

struct MixedBirthCase
{
	const char* name;
	Pixels gol, hlif;
	int bornType;
};

// The empty pixel (300, 300) and the types around it; the newborn is the lowest type with a birth at the
// total and at least half of the neighbours.
const MixedBirthCase MIXED_BIRTH_CASES[] = {
	{ "GOL has no birth at 6, HLIF holds 3 of 6", {{299, 299}, {300, 299}, {301, 299}},
		{{299, 301}, {300, 301}, {301, 301}}, HLIF },
	{ "two GOL and one HLIF make a GOL", {{299, 299}, {301, 301}}, {{299, 301}}, GOL },
};

TEST_F(GameOfLife, NewbornTypeAmongMixedNeighbours)
{
	for (const MixedBirthCase& row : MIXED_BIRTH_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		Cells(GOL, row.gol);
		Cells(HLIF, row.hlif);
		sim->UpdateLife();
		ASSERT_EQ(support::TypeAt(*sim, 300, 300), PT_LIFE);
		EXPECT_EQ(ParticleAt(300, 300).ctype, row.bornType);
		EXPECT_EQ(ParticleAt(300, 300).tmp, 1);
	}
}

TEST_F(GameOfLife, BrianCellDiesThroughItsDyingStateAndCountsForNobody)
{
	int cell = Cell(BRAN, 100, 100);
	EXPECT_EQ(sim->parts[cell].tmp, 2);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[cell].type, PT_LIFE);
	EXPECT_EQ(sim->parts[cell].tmp, 1);

	// Beside the dying cell two full cells make an empty pixel's total 2 (a birth), not 3 (none).
	Cell(BRAN, 99, 98);
	Cell(BRAN, 101, 98);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[cell].type, 0);
	ASSERT_EQ(support::TypeAt(*sim, 100, 99), PT_LIFE);
	EXPECT_EQ(ParticleAt(100, 99).ctype, BRAN);
	EXPECT_EQ(ParticleAt(100, 99).tmp, 2);
}

TEST_F(GameOfLife, StarCellPassesThroughFourDyingStates)
{
	int cell = Cell(STAR, 100, 100);
	EXPECT_EQ(sim->parts[cell].tmp, 5);
	for (int expectedTmp : { 4, 3, 2, 1 })
	{
		sim->UpdateLife();
		ASSERT_EQ(sim->parts[cell].type, PT_LIFE);
		EXPECT_EQ(sim->parts[cell].tmp, expectedTmp);
	}
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[cell].type, 0);
	EXPECT_TRUE(LivingPixels().empty());
}

TEST_F(GameOfLife, CellsWithoutALifeTypeAreRemoved)
{
	for (int ctype : { 24, -1 })
	{
		sim->ClearSim();
		int cell = Cell(GOL, 100, 100);
		Cells(GOL, {{101, 100}, {100, 101}, {101, 101}});
		sim->parts[cell].ctype = ctype;
		sim->UpdateLife();
		ASSERT_EQ(support::TypeAt(*sim, 100, 100), PT_LIFE) << "the rest of the block refills the pixel, ctype " << ctype;
		EXPECT_EQ(ParticleAt(100, 100).ctype, GOL) << ctype;
		EXPECT_EQ(ParticleAt(100, 100).tmp, 1) << ctype;
	}
}

TEST_F(GameOfLife, AnotherElementNeitherCountsNorGetsACell)
{
	Cells(GOL, {{100, 100}, {101, 100}, {102, 100}});
	int stone = support::Place(*sim, PT_STNE, 101, 99);
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{101, 100}, {101, 101}}));
	EXPECT_EQ(sim->parts[stone].type, PT_STNE);
	EXPECT_EQ(support::TypeAt(*sim, 101, 99), PT_STNE);
}

// Cell (25, 25) covers pixels 100..103 on both axes.
TEST_F(GameOfLife, UnpoweredStasisHoldsCellsAndBlocksBirths)
{
	sim->wallMap[25][25] = WL_STASIS;
	Cells(GOL, {{101, 100}, {102, 100}, {103, 100}});
	Cell(GOL, 101, 102);
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{101, 100}, {102, 100}, {103, 100}, {101, 102}, {102, 99}}))
		<< "(101, 101) inside has three neighbours too, but only (102, 99) outside gets a cell";
	sim->UpdateLife();
	Pixels held = {{101, 100}, {102, 100}, {103, 100}, {101, 102}};
	Pixels living = LivingPixels();
	EXPECT_TRUE(std::includes(living.begin(), living.end(), held.begin(), held.end()));
}

TEST_F(GameOfLife, PoweredStasisLetsTheRulesApply)
{
	sim->wallMap[25][25] = WL_STASIS;
	sim->electricityMap[25][25] = 8;
	Cell(GOL, 101, 101);
	sim->UpdateLife();
	EXPECT_TRUE(LivingPixels().empty());
}

TEST_F(GameOfLife, DyingCellsInsideStasisStillCountDown)
{
	sim->wallMap[25][25] = WL_STASIS;
	int cell = Cell(BRAN, 101, 101);
	sim->parts[cell].tmp = 1;
	int full = Cell(BRAN, 102, 101);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[cell].type, 0);
	EXPECT_EQ(sim->parts[full].tmp, 2);
}

TEST_F(GameOfLife, CellsOutsideTheLifeAreaAreLeftAlone)
{
	int outside = Cell(GNAR, 2, 100);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[outside].type, PT_LIFE);
	EXPECT_EQ(sim->parts[outside].tmp, 1);
	EXPECT_EQ(LivingPixels(), (Pixels{{2, 100}}));
}

TEST_F(GameOfLife, WorkingCountsAreZeroAfterAPass)
{
	Cells(GOL, Shifted(GLIDER, 605, 377));
	Cell(STAR, 200, 200);
	support::Place(*sim, PT_STNE, 201, 200);
	sim->wallMap[50][50] = WL_STASIS;
	Cells(GOL, {{200, 201}, {201, 201}});
	sim->UpdateLife();
	const uint16_t* words = &sim->lifeNeighbourCounts[0][0][0];
	EXPECT_TRUE(std::all_of(words, words + YRES * XRES * LIFE_NEIGHBOUR_WORDS, [](uint16_t word) { return word == 0; }));
}

TEST(LifeTables, LegacyElementNumbersSkip141)
{
	std::vector<int32_t> expected;
	for (int number = 78; number <= 89; number++)
	{
		expected.push_back(number);
	}
	for (int number = 134; number <= 140; number++)
	{
		expected.push_back(number);
	}
	for (int number = 142; number <= 146; number++)
	{
		expected.push_back(number);
	}
	EXPECT_EQ(BuildLegacyLifeIdTable(), expected);
	EXPECT_EQ(BuildLegacyLifeIdTable().size(), size_t(NGOL));
}
}
