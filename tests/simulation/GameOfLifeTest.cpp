// Tests of the Game-of-Life pass: standard patterns, wrapping, mixed types, dying states, stasis walls, random
// soups against a word-by-word rendering of the pass, and the legacy element numbers of the Life types.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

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
	// Any other value leaves ctype and tmp as the element's defaults have them.
	if (v >= 0 && v < NGOL)
	{
		sim->parts[i].ctype = v;
		// Entry 9 of a rule row is the type's number of states and row 0 stands for no type, hence
		// v + 1. The full state is one less than the number of states: 2 states give tmp 1 for
		// GOL, 3 give 2 for BRAN and 6 give 5 for STAR.
		sim->parts[i].tmp = sim->lifeRules[v + 1][9] - 1;
	}
}

// Each test gets its own simulation in which LIFE is defined with CreateCell as its creation hook,
// so placed cells and those born in a pass start in the same full state.
class GameOfLife : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_LIFE, TYPE_SOLID | PROP_LIFE, 100).Create = &CreateCell;
	}

	// Returns the particle's slot, which tests keep to follow one cell through its states even
	// after its pixel is empty.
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
				// Two particles on one pixel would collapse into one entry, so the set shows where
				// cells are and not how many.
				pixels.insert({PixelOf(sim->parts[i].x), PixelOf(sim->parts[i].y)});
			}
		}
		return pixels;
	}

	// The pmap entry is not checked, so the pixel must be occupied; tests where that is in doubt
	// assert TypeAt first.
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
	// The middle cell has two neighbours and survives, the end cells have one and die, and the
	// pixels above and below the middle have three and get a cell.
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
	// A value other than 0 makes the reset by UpdateLife visible.
	sim->lifeFrameCounter = 5;
	Generations(3);
	EXPECT_EQ(LivingPixels(), block);
	EXPECT_EQ(sim->lifeFrameCounter, 0);
}

// Plain translation with no wrapping; tests that cross an edge fold the coordinates back
// themselves.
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
	// The Life area spans x = 4 to 607, so 606, 607 and 4 are three adjacent columns with 607 in
	// the middle, where the column of the next generation stands.
	Cells(GOL, {{606, 150}, {607, 150}, {4, 150}});
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{607, 149}, {607, 150}, {607, 151}}));
}

TEST_F(GameOfLife, BlinkerAcrossTheBottomEdgeWraps)
{
	// The same on the other axis: the area ends at y = 379 and continues at y = 4, so 379 is the
	// middle row.
	Cells(GOL, {{300, 378}, {300, 379}, {300, 4}});
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{299, 379}, {300, 379}, {301, 379}}));
}

// Leaving the area at the right (bottom), the glider re-enters at x = 4 (y = 4).
TEST_F(GameOfLife, GlidersReenterAtTheOppositeEdges)
{
	// The glider starts on columns 605 to 607, touching the edge. Twelve generations move it by 3
	// to columns 608 to 610, which fold back to 4 to 6 because the area is 604 pixels wide.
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
		// The area is 376 rows high, so row 380 becomes 4.
		expected.insert({x, y > 379 ? y - 376 : y});
	}
	EXPECT_EQ(LivingPixels(), expected);
}

TEST_F(GameOfLife, LoneGnarlCellDiesAndSeedsAllEightNeighbours)
{
	// A birth at a total of 1 fills all eight pixels around, while the cell itself, with no
	// neighbours, does not survive; with two states it is gone within the same pass.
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
	// The field is cleared for each row, as both rows use the pixels around (300, 300).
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
	// BRAN has three states: 2 is full, 1 is dying, and at 0 the particle is removed.
	EXPECT_EQ(sim->parts[cell].tmp, 2);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[cell].type, PT_LIFE);
	EXPECT_EQ(sim->parts[cell].tmp, 1);

	// Beside the dying cell two full cells make an empty pixel's total 2 (a birth), not 3 (none).
	Cell(BRAN, 99, 98);
	// Pixel (100, 99) touches both new cells and the dying one at (100, 100). In this pass the
	// dying cell also counts down from 1 to 0 and is removed.
	Cell(BRAN, 101, 98);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[cell].type, 0);
	ASSERT_EQ(support::TypeAt(*sim, 100, 99), PT_LIFE);
	EXPECT_EQ(ParticleAt(100, 99).ctype, BRAN);
	EXPECT_EQ(ParticleAt(100, 99).tmp, 2);
}

TEST_F(GameOfLife, StarCellPassesThroughFourDyingStates)
{
	// The first pass takes the lone cell from 5 to 4 because it does not survive; after that the
	// countdown runs by itself, and the fifth pass reaches 0 and removes it.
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
	// 24 is the first number past the last Life type and -1 lies just below the first, so both
	// ends of the range check are covered.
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
	// The stone takes one of the two pixels where the blinker would give birth, so only (101, 101)
	// gets a cell.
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
	// This fourth cell gives (101, 101) its third neighbour, so a birth there would happen without
	// the wall.
	Cell(GOL, 101, 102);
	sim->UpdateLife();
	EXPECT_EQ(LivingPixels(), (Pixels{{101, 100}, {102, 100}, {103, 100}, {101, 102}, {102, 99}}))
		<< "(101, 101) inside has three neighbours too, but only (102, 99) outside gets a cell";
	sim->UpdateLife();
	Pixels held = {{101, 100}, {102, 100}, {103, 100}, {101, 102}};
	Pixels living = LivingPixels();
	// Cells outside the wall go on changing, so only the held ones are checked. std::includes
	// needs sorted ranges, which the sets provide.
	EXPECT_TRUE(std::includes(living.begin(), living.end(), held.begin(), held.end()));
}

TEST_F(GameOfLife, PoweredStasisLetsTheRulesApply)
{
	sim->wallMap[25][25] = WL_STASIS;
	// 8 is the lowest charge that lifts the hold; up to 7 the wall still holds its cells.
	sim->electricityMap[25][25] = 8;
	Cell(GOL, 101, 101);
	sim->UpdateLife();
	EXPECT_TRUE(LivingPixels().empty());
}

TEST_F(GameOfLife, DyingCellsInsideStasisStillCountDown)
{
	sim->wallMap[25][25] = WL_STASIS;
	int cell = Cell(BRAN, 101, 101);
	// Stasis suspends the survival rule but not the countdown: this cell goes from 1 to 0 and is
	// removed, while the full cell beside it keeps its 2.
	sim->parts[cell].tmp = 1;
	int full = Cell(BRAN, 102, 101);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[cell].type, 0);
	EXPECT_EQ(sim->parts[full].tmp, 2);
}

TEST_F(GameOfLife, CellsOutsideTheLifeAreaAreLeftAlone)
{
	// Column 2 lies left of the area, which starts at 4. A lone GNAR cell inside would die and
	// fill its eight neighbours, so a pass that touched this one would show at once.
	int outside = Cell(GNAR, 2, 100);
	sim->UpdateLife();
	EXPECT_EQ(sim->parts[outside].type, PT_LIFE);
	EXPECT_EQ(sim->parts[outside].tmp, 1);
	EXPECT_EQ(LivingPixels(), (Pixels{{2, 100}}));
}

TEST_F(GameOfLife, WorkingCountsAreZeroAfterAPass)
{
	// The glider sits in the corner where both axes wrap; with a multi-state cell, a stone and a
	// stasis wall over pixels 200 to 203, the different ways a pixel's counts are used or dropped
	// all occur in one pass.
	Cells(GOL, Shifted(GLIDER, 605, 377));
	Cell(STAR, 200, 200);
	support::Place(*sim, PT_STNE, 201, 200);
	sim->wallMap[50][50] = WL_STASIS;
	Cells(GOL, {{200, 201}, {201, 201}});
	sim->UpdateLife();
	const uint16_t* words = &sim->lifeNeighbourCounts[0][0][0];
	EXPECT_TRUE(std::all_of(words, words + YRES * XRES * LIFE_NEIGHBOUR_WORDS, [](uint16_t word) { return word == 0; }));
}

// The pass as the rules state it, word by word and pixel by pixel, for a second simulation to follow: nine words
// per pixel, a slot per type in the order of arrival, and the rule tables read as 0 to 3.
class ReferencePass
{
public:
	// The vector starts with all words at 0, and each generation must leave them so, since Count
	// only adds to them.
	explicit ReferencePass(Simulation& sim) : sim(sim), words(size_t(YRES) * XRES) {}

	// All counting ends before the first birth or survival check, so a newborn has no effect on
	// its own generation. The row-by-row scan matters as well: it sets the order of kills and
	// births, and with it which slots are freed and reused.
	void Generation()
	{
		for (int y = TOP; y <= BOTTOM; y++)
		{
			for (int x = LEFT; x <= RIGHT; x++)
			{
				Count(x, y);
			}
		}
		for (int y = TOP; y <= BOTTOM; y++)
		{
			for (int x = LEFT; x <= RIGHT; x++)
			{
				Update(x, y);
			}
		}
	}

private:
	static constexpr int LEFT = 4, RIGHT = 607, TOP = 4, BOTTOM = 379;
	// Index of the number of states in a rule row, after the entries 0 to 8 for the neighbour
	// totals.
	static constexpr int STATES = 9;

	using Words = std::array<uint16_t, 9>;

	Words& At(int x, int y)
	{
		return words[size_t(y) * XRES + x];
	}

	// Good for a single step over an edge only: any value past one end becomes the other end,
	// however far past it is.
	static int Wrap(int value, int low, int high)
	{
		return value < low ? high : value > high ? low : value;
	}

	// Pixels of other elements must get no counts, because Update leaves them without clearing
	// their words and the counts would carry over into the next generation.
	bool TakesPart(int x, int y) const
	{
		return !sim.pmap[y][x] || PmapType(sim.pmap[y][x]) == PT_LIFE;
	}

	bool Held(int x, int y) const
	{
		return sim.wallMap[y / CELL][x / CELL] == WL_STASIS && sim.electricityMap[y / CELL][x / CELL] <= 7;
	}

	// Prepares lifeMap and the counts for Update. Only cells in their full state are counted;
	// dying ones just lose a state here.
	void Count(int x, int y)
	{
		uint32_t entry = sim.pmap[y][x];
		if (!entry)
		{
			sim.lifeMap[y][x] = 0;
			return;
		}
		if (PmapType(entry) != PT_LIFE)
		{
			return;
		}
		int i = PmapIndex(entry);
		Particle& cell = sim.parts[i];
		if (cell.ctype < 0 || cell.ctype > 23)
		{
			sim.KillPart(i);
			return;
		}
		int type = cell.ctype + 1;
		sim.lifeMap[y][x] = uint8_t(type);
		// A tmp above the full state also lands here: a STAR cell at 6 drops to 5 without
		// counting, and Update may then take it to 4 in the same generation.
		if (cell.tmp != sim.lifeRules[type][STATES] - 1)
		{
			cell.tmp--;
			return;
		}
		// The cell's own pixel is included, so a full cell's total is its neighbours plus 1.
		for (int nx : {Wrap(x - 1, LEFT, RIGHT), x, Wrap(x + 1, LEFT, RIGHT)})
		{
			for (int ny : {Wrap(y - 1, TOP, BOTTOM), y, Wrap(y + 1, TOP, BOTTOM)})
			{
				if (TakesPart(nx, ny))
				{
					AddNeighbour(At(nx, ny), type);
				}
			}
		}
	}

	// Word 0 is the total; words 1 to 8 each hold a type in the upper bits and its count in the
	// low four. Three HLIF cells, type 2, give 33, 34 and 35. A count is at most 9, so it never
	// spills into the type. A ninth type would find no slot, but an empty pixel, where the slots
	// are read, has only eight neighbours.
	static void AddNeighbour(Words& counts, int type)
	{
		counts[0]++;
		for (int slot = 1; slot <= 8; slot++)
		{
			if (!counts[slot])
			{
				counts[slot] = uint16_t(type * 16 + 1);
				return;
			}
			if (counts[slot] >> 4 == type)
			{
				counts[slot]++;
				return;
			}
		}
	}

	void KillWhenSpent(int i)
	{
		// Less than 0 is possible too, as a soup may start a cell at -1.
		if (sim.parts[i].tmp <= 0)
		{
			sim.KillPart(i);
		}
	}

	void Update(int x, int y)
	{
		Words& counts = At(x, y);
		int n = counts[0];
		uint32_t entry = sim.pmap[y][x];
		if (entry && PmapType(entry) == PT_LIFE)
		{
			int i = PmapIndex(entry);
			// A dying cell with no full cell around has n = 0, and rule[n - 1] would then read
			// before the row.
			if (n && !Held(x, y))
			{
				const LifeNeighbourRule& rule = sim.lifeRules[sim.lifeMap[y][x]];
				// n includes the cell itself, so n - 1 is the number of its neighbours. An action
				// of 1 means survival, 2 birth and 3 both.
				bool survives = rule[n - 1] == 1 || rule[n - 1] == 3;
				if (!survives && sim.parts[i].tmp == rule[STATES] - 1)
				{
					// For a type with two states this is 0, so KillWhenSpent removes the cell
					// right away; types with more states begin dying here.
					sim.parts[i].tmp = rule[STATES] - 2;
				}
			}
			counts = {};
			KillWhenSpent(i);
			return;
		}
		if (entry || !n)
		{
			return;
		}
		if (!Held(x, y))
		{
			Bear(x, y, counts);
		}
		counts = {};
	}

	// Picks the newborn's type. With 3 GOL and 3 HLIF, n is 6 and both pass 2 * 3 >= 6, but only
	// HLIF has a birth at 6. With 2 GOL and 1 HLIF, n is 3 and HLIF fails as 2 * 1 < 3.
	void Bear(int x, int y, const Words& counts)
	{
		int n = counts[0];
		// Higher than any type, so the first one that qualifies replaces it.
		int best = 255;
		for (int slot = 1; slot <= 8 && counts[slot]; slot++)
		{
			int type = counts[slot] >> 4;
			int share = counts[slot] & 15;
			// The pixel is empty, so n counts neighbours only and is used as it is, unlike the n -
			// 1 of a living cell.
			int action = sim.lifeRules[type][n];
			if ((action == 2 || action == 3) && 2 * share >= n && type < best)
			{
				best = type;
			}
		}
		if (best != 255)
		{
			// Rule rows start at 1 and creation values at 0, hence best - 1.
			sim.CreatePart(-1, x, y, PT_LIFE, best - 1);
		}
	}

	Simulation& sim;
	std::vector<Words> words;
};

struct SoupCase
{
	const char* name;
	int32_t seed;
	std::vector<int> types;
	// Out of 100 cells: how many start in a random state from -1 to the full state + 1, and how many get a
	// ctype that names no Life type.
	int oddStates, badTypes;
	bool stasis;
};

const SoupCase SOUP_CASES[] = {
	{ "plain GOL", 11, {GOL}, 0, 0, false },
	{ "GOL and HLIF", 12, {GOL, HLIF}, 0, 0, false },
	{ "every type", 13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 0, 0,
		false },
	{ "dying states, bad types and stasis among one type", 14, {STAR}, 30, 2, true },
	{ "dying states, bad types and stasis among many", 15, {GOL, GNAR, MYST, STAR, BRAN}, 30, 2, true },
};

// Half the field in cells, over the edges of the Life area too, with stone between them and, where the case asks,
// stasis walls of random charge.
void BuildSoup(Simulation& sim, const SoupCase& soupCase)
{
	// A generator of its own, seeded from the case, makes two calls with the same case lay out the
	// same field.
	RandomGenerator random(uint64_t(soupCase.seed), 7);
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if (random.Chance(1, 20))
			{
				support::Place(sim, PT_STNE, x, y);
				continue;
			}
			if (!random.Chance(1, 2))
			{
				continue;
			}
			int type = soupCase.types[random.Between(0, int32_t(soupCase.types.size()) - 1)];
			Particle& cell = sim.parts[support::Place(sim, PT_LIFE, x, y, type)];
			// The draw is made even when the share is 0; no draw is below 0, so such a case then
			// changes no cell.
			if (random.Between(0, 99) < soupCase.oddStates)
			{
				// The upper bound is the number of states, which is one above the full state.
				cell.tmp = random.Between(-1, sim.lifeRules[type + 1][9]);
			}
			if (random.Between(0, 99) < soupCase.badTypes)
			{
				cell.ctype = random.Chance(1, 2) ? -1 : NGOL;
			}
		}
	}
	for (int cy = 0; soupCase.stasis && cy < YCELLS; cy++)
	{
		for (int cx = 0; cx < XCELLS; cx++)
		{
			if (random.Chance(1, 4))
			{
				sim.wallMap[cy][cx] = WL_STASIS;
				// Charges 0 to 7 leave the wall holding and 8 to 10 lift the hold, so both kinds
				// occur.
				sim.electricityMap[cy][cx] = uint8_t(random.Between(0, 10));
			}
		}
	}
}

// The first slot where the two arrays differ, or -1.
int FirstDifferentSlot(const Simulation& a, const Simulation& b)
{
	// Runs over the whole array and not just up to lastParticleIndex, so slots without a particle
	// must match as well.
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		if (std::memcmp(&a.parts[i], &b.parts[i], sizeof(Particle)) != 0)
		{
			return i;
		}
	}
	return -1;
}

TEST(GameOfLifeSoups, FollowTheWordByWordPass)
{
	for (const SoupCase& soupCase : SOUP_CASES)
	{
		SCOPED_TRACE(soupCase.name);
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		std::unique_ptr<Simulation> expected = test::MakeSimulation();
		BuildSoup(*sim, soupCase);
		BuildSoup(*expected, soupCase);
		ReferencePass reference(*expected);
		for (int generation = 0; generation < 4; generation++)
		{
			SCOPED_TRACE(generation);
			// Both passes draw from the one process-wide generator. The reference runs first, then
			// the generator is put back, so UpdateLife starts from the same state and must end in
			// the same one, having made the same draws.
			RandomGenerator before = RandomGenerator::Instance();
			reference.Generation();
			RandomGenerator after = RandomGenerator::Instance();
			RandomGenerator::Instance() = before;
			sim->UpdateLife();
			EXPECT_EQ(RandomGenerator::Instance(), after);
			// Stops the test here, since after a first difference the later generations would only
			// repeat it.
			ASSERT_EQ(FirstDifferentSlot(*sim, *expected), -1);
			EXPECT_EQ(sim->firstFreeParticle, expected->firstFreeParticle);
			EXPECT_EQ(sim->elementCount[PT_LIFE], expected->elementCount[PT_LIFE]);
			EXPECT_EQ(std::memcmp(&sim->pmap[0][0], &expected->pmap[0][0], sizeof(uint32_t) * YRES * XRES), 0);
			EXPECT_EQ(std::memcmp(&sim->lifeMap[0][0], &expected->lifeMap[0][0], size_t(YRES) * XRES), 0);
			const uint16_t* words = &sim->lifeNeighbourCounts[0][0][0];
			EXPECT_TRUE(std::all_of(words, words + YRES * XRES * LIFE_NEIGHBOUR_WORDS, [](uint16_t word) { return !word; }));
		}
		// A soup that had died out would make the comparisons above pass with little to compare.
		EXPECT_GT(sim->elementCount[PT_LIFE], 1000);
	}
}

TEST(LifeTables, LegacyElementNumbersSkip141)
{
	// The three runs have 12, 7 and 5 numbers, 24 in all, one for each Life type in index order.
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
