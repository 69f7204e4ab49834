// Tests of the wall table, wall blocking, the edge mode, wall drawing and fills, ClearArea and ElectrifyWalls.
#include "SimulationTestSupport.h"

#include "gui/game/Brush.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{
using CellSet = std::set<std::pair<int, int>>;

// The expected contents of one wall record. The id doubles as the index at which the record must
// sit in a wall table, so a record stored in the wrong place fails on its texts and colours.
struct WallRow
{
	int id;
	const char* identifier;
	const char* name;
	uint32_t colour;
	uint32_t glowColour;
	int drawStyle;
	const char* description;
};

const WallRow WALL_ROWS[] = {
	{ WL_ERASE, "DEFAULT_WL_ERASE", "ERASE", 0x808080, 0x000000, 0, "Erases walls." },
	{ WL_CNDTW, "DEFAULT_WL_CNDTW", "CONDUCTIVE WALL", 0xC0C0C0, 0x101010, 0, "Blocks everything. Conductive." },
	{ WL_EWALL, "DEFAULT_WL_EWALL", "EWALL", 0x808080, 0x808080, 0, "E-Wall. Becomes transparent when electricity is connected." },
	{ WL_DTECT, "DEFAULT_WL_DTECT", "DETECTOR", 0xFF8080, 0xFF2008, 1, "Detector. Generates electricity when a particle is inside." },
	{ WL_STRM, "DEFAULT_WL_STRM", "STREAMLINE", 0x808080, 0x000000, 0, "Streamline. Set start point of a streamline." },
	{ WL_FAN, "DEFAULT_WL_FAN", "FAN", 0x8080FF, 0x000000, 1, "Fan. Accelerates air. Use the line tool to set direction and strength." },
	{ WL_LIQD, "DEFAULT_WL_LIQD", "LIQUID WALL", 0xC0C0C0, 0x101010, 2, "Allows liquids, blocks all other particles. Conductive." },
	{ WL_ABSRB, "DEFAULT_WL_ABSRB", "ABSORB WALL", 0x808080, 0x000000, 1, "Absorbs particles but lets air currents through." },
	{ WL_WALL, "DEFAULT_WL_WALL", "WALL", 0x808080, 0x000000, 3, "Basic wall, blocks everything." },
	{ WL_AIR, "DEFAULT_WL_AIR", "AIRONLY WALL", 0x3C3C3C, 0x000000, 1, "Allows air, but blocks all particles." },
	{ WL_POWDR, "DEFAULT_WL_POWDR", "VUZIDO WALL", 0x575757, 0x000000, 1, "Allows vuzidos, blocks all other particles." },
	{ WL_CNDTR, "DEFAULT_WL_CNDTR", "CONDUCTOR", 0xFFFF22, 0x101010, 2, "Conductor. Allows all particles to pass through and conducts electricity." },
	{ WL_EHOLE, "DEFAULT_WL_EHOLE", "EHOLE", 0x242424, 0x101010, 0, "E-Hole. absorbs particles, releases them when powered." },
	{ WL_GAS, "DEFAULT_WL_GAS", "GAS WALL", 0x579777, 0x000000, 1, "Allows gases, blocks all other particles." },
	{ WL_GRVTY, "DEFAULT_WL_GRVTY", "GRAVITY WALL", 0xFFEE00, 0xAA9900, 4, "Gravity wall. Newtonian Gravity has no effect inside a box drawn with this." },
	{ WL_ENRGY, "DEFAULT_WL_ENRGY", "ENERGY WALL", 0xFFAA00, 0xAA5500, 4, "Allows energy particles, blocks all other particles." },
	{ WL_NOAIR, "DEFAULT_WL_NOAIR", "AIRBLOCK WALL", 0xDCDCDC, 0x000000, 1, "Allows all particles, but blocks air." },
	{ WL_ERASEA, "DEFAULT_WL_ERASEA", "ERASEALL", 0x808080, 0x000000, 0, "Erases walls, particles, and signs." },
	{ WL_STASIS, "DEFAULT_WL_STASIS", "STASIS WALL", 0x800080, 0x000000, 0, "Freezes particles inside the wall in place until powered." },
};

TEST(WallTable, HoldsTheNineteenRecordsInIdOrder)
{
	// The simulation and the renderer get their tables from two sources, and both are held to the
	// same rows. The size check is an ASSERT because the rows index the table by id right after
	// it, and a short table would be read past its end.
	for (const std::vector<WallRecord>& table : { BuildWallTable(), RendererWallTable })
	{
		ASSERT_EQ(table.size(), size_t(WL_NUM));
		for (const WallRow& row : WALL_ROWS)
		{
			SCOPED_TRACE(row.identifier);
			const WallRecord& record = table[row.id];
			EXPECT_EQ(record.Identifier, ByteString(row.identifier));
			EXPECT_EQ(record.Name, String(ByteString(row.name).WidenToString()));
			EXPECT_EQ(record.Colour, row.colour);
			EXPECT_EQ(record.GlowColour, row.glowColour);
			EXPECT_EQ(record.DrawStyle, row.drawStyle);
			EXPECT_EQ(record.Description, String(ByteString(row.description).WidenToString()));
		}
	}
}

TEST(WallTable, ConductiveWallsAreExactlyTheSevenListed)
{
	const std::set<int> conductive = { WL_CNDTW, WL_EWALL, WL_DTECT, WL_LIQD, WL_CNDTR, WL_EHOLE, WL_STASIS };
	// The range starts below the first table index and runs well past the nineteen listed walls,
	// so numbers that belong to no wall must also answer false.
	for (int wall = -1; wall <= 40; wall++)
	{
		EXPECT_EQ(IsConductiveWall(wall), conductive.count(wall) == 1) << wall;
	}
}

class WallsTest : public ::testing::Test
{
protected:
	static constexpr int PART = 1;
	static constexpr int LIQUID = 2;
	static constexpr int SOLID = 3;
	static constexpr int GAS = 4;
	static constexpr int ENERGY = 5;

	// Google Test builds a new fixture object for each test, so walls, timers and signs don't
	// carry over between tests. Cases looped over inside one test share this simulation and have
	// to clear or overwrite it themselves.
	std::unique_ptr<Simulation> sim = test::MakeSimulation();

	void SetUp() override
	{
		test::DefineElement(*sim, PART, TYPE_PART);
		test::DefineElement(*sim, LIQUID, TYPE_LIQUID);
		test::DefineElement(*sim, SOLID, TYPE_SOLID);
		test::DefineElement(*sim, GAS, TYPE_GAS);
		test::DefineElement(*sim, ENERGY, TYPE_ENERGY);
	}

	// Scans the whole grid, so comparing the result with an expected set also catches cells
	// written where none should be. The pairs are (column, row), the reverse of the [y][x] order
	// in which wallMap is indexed.
	CellSet CellsHolding(int wall) const
	{
		CellSet cells;
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				if (sim->wallMap[y][x] == wall)
				{
					cells.insert({ x, y });
				}
			}
		}
		return cells;
	}

	// Writes wallMap directly instead of going through CreateWall, so laying out walls leaves fan
	// velocities and gravWallChanged alone. Nothing is bounds checked: the cells must lie in the
	// grid, and the wall must fit in eight bits.
	void SetCells(const CellSet& cells, int wall)
	{
		for (auto [x, y] : cells)
		{
			sim->wallMap[y][x] = uint8_t(wall);
		}
	}
};

// One wall with the charge of its cell, and whether it stops a particle of each kind. WL_EWALL has
// two rows because its answer changes with the timer.
struct BlockingRow
{
	int wall;
	int timer;
	bool part, liquid, solid, gas, energy;
};

TEST_F(WallsTest, IsWallBlockingPerWallTypeAndElementKind)
{
	const BlockingRow rows[] = {
		{ WL_ERASE, 0, false, false, false, false, false },
		{ WL_CNDTW, 0, true, true, true, true, true },
		{ WL_EWALL, 0, true, true, true, true, true },
		{ WL_EWALL, 1, false, false, false, false, false },
		{ WL_DTECT, 0, false, false, false, false, false },
		{ WL_STRM, 0, false, false, false, false, false },
		{ WL_FAN, 0, false, false, false, false, false },
		{ WL_LIQD, 0, true, false, true, true, true },
		{ WL_ABSRB, 0, false, false, false, false, false },
		{ WL_WALL, 0, true, true, true, true, true },
		{ WL_AIR, 0, true, true, true, true, true },
		{ WL_POWDR, 0, false, true, true, true, true },
		{ WL_CNDTR, 0, false, false, false, false, false },
		{ WL_EHOLE, 0, false, false, false, false, false },
		{ WL_GAS, 0, true, true, true, false, true },
		{ WL_GRVTY, 0, false, false, false, false, false },
		{ WL_ENRGY, 0, true, true, true, true, false },
		{ WL_NOAIR, 0, false, false, false, false, false },
		{ WL_STASIS, 0, false, false, false, false, false },
	};
	for (const BlockingRow& row : rows)
	{
		SCOPED_TRACE(row.wall);
		sim->wallMap[10][20] = uint8_t(row.wall);
		// Written even when the timer is 0, because the rows reuse one cell: the powered WL_EWALL
		// row leaves a 1 behind that the next row must not inherit.
		sim->electricityMap[10][20] = uint8_t(row.timer);
		// Any pixel of the cell (80..83, 40..43) answers for it.
		EXPECT_EQ(sim->IsWallBlocking(80, 40, PART), row.part);
		EXPECT_EQ(sim->IsWallBlocking(83, 43, LIQUID), row.liquid);
		EXPECT_EQ(sim->IsWallBlocking(81, 42, SOLID), row.solid);
		EXPECT_EQ(sim->IsWallBlocking(82, 41, GAS), row.gas);
		EXPECT_EQ(sim->IsWallBlocking(80, 43, ENERGY), row.energy);
		EXPECT_FALSE(sim->IsWallBlocking(84, 40, SOLID)) << "the neighbouring cell is empty";
	}
}

TEST_F(WallsTest, EdgeModesRewriteOnlyTheBorder)
{
	sim->wallMap[10][10] = WL_FAN;
	sim->SetEdgeMode(1);
	EXPECT_EQ(sim->edgeMode, 1);
	CellSet walls = CellsHolding(WL_WALL);
	// The top and bottom rows count in full and the two side columns without their corners, so no
	// corner is counted twice. This size, together with the check that each cell lies on the
	// border, proves that the border is complete.
	EXPECT_EQ(walls.size(), size_t(2 * XCELLS + 2 * (YCELLS - 2)));
	for (auto [x, y] : walls)
	{
		EXPECT_TRUE(x == 0 || x == XCELLS - 1 || y == 0 || y == YCELLS - 1);
	}

	sim->SetEdgeMode(2);
	EXPECT_EQ(sim->edgeMode, 2);
	EXPECT_TRUE(CellsHolding(WL_WALL).empty());

	// Mode 1 comes first so that there is a border to remove. The unknown mode 7 must then be
	// stored as 0 and must clear the border, while the fan in the interior survives all the
	// changes.
	sim->SetEdgeMode(1);
	sim->SetEdgeMode(7);
	EXPECT_EQ(sim->edgeMode, 0);
	EXPECT_TRUE(CellsHolding(WL_WALL).empty());
	EXPECT_EQ(sim->wallMap[10][10], WL_FAN);
}

// With four pixels to a cell, a radius of 3 gives 3 / 4 = 0 extra cells and 7 gives 1 on each
// side. The pixel (42, 41) lies in cell (10, 10). In the last case the brush radius (4, 0)
// replaces the arguments; 40 would have reached ten cells out.
TEST_F(WallsTest, CreateWallsDividesTheRadiusByTheCellSize)
{
	struct Case
	{
		int rx, ry;
		Brush* brush;
		CellSet expected;
	};
	Brush wide(ui::Point(4, 0));
	const Case cases[] = {
		{ 3, 3, nullptr, { { 10, 10 } } },
		{ 4, 0, nullptr, { { 9, 10 }, { 10, 10 }, { 11, 10 } } },
		{ 0, 7, nullptr, { { 10, 9 }, { 10, 10 }, { 10, 11 } } },
		{ 40, 40, &wide, { { 9, 10 }, { 10, 10 }, { 11, 10 } } },
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		EXPECT_EQ(sim->CreateWalls(42, 41, c.rx, c.ry, WL_WALL, c.brush), 1);
		EXPECT_EQ(CellsHolding(WL_WALL), c.expected) << c.rx << ", " << c.ry;
	}
}

TEST_F(WallsTest, CreateWallsSkipsCellsOutsideTheGrid)
{
	// A radius of 4 reaches one cell around (0, 0), that is columns and rows -1 to 1, and four of
	// those nine cells are in the grid. XRES is the first pixel past the right edge.
	sim->CreateWalls(0, 0, 4, 4, WL_WALL, nullptr);
	EXPECT_EQ(CellsHolding(WL_WALL), (CellSet{ { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } }));
	sim->CreateWall(XRES, 0, WL_WALL);
	sim->CreateWall(-1, -1, WL_WALL);
	EXPECT_EQ(CellsHolding(WL_WALL).size(), 4u);
}

TEST_F(WallsTest, StreamlinesArePlacedOnlyAtTheCentreAndKeptApart)
{
	// A radius of 20 would cover 11 by 11 cells for another wall, but a streamline takes just the
	// centre, 100 / 4 = 25. The next attempt, at 104 / 4 = 26, is too close and places nothing;
	// 112 / 4 = 28 is three cells away and is accepted.
	sim->CreateWalls(100, 100, 20, 20, WL_STRM, nullptr);
	EXPECT_EQ(CellsHolding(WL_STRM), (CellSet{ { 25, 25 } }));

	sim->CreateWalls(104, 100, 20, 20, WL_STRM, nullptr);
	EXPECT_EQ(CellsHolding(WL_STRM), (CellSet{ { 25, 25 } })) << "one cell from a streamline";

	sim->CreateWall(112, 100, WL_STRM);
	EXPECT_EQ(CellsHolding(WL_STRM), (CellSet{ { 25, 25 }, { 28, 25 } }));
}

TEST_F(WallsTest, DrawingAFanResetsItsVelocity)
{
	sim->CreateWall(40, 40, WL_FAN);
	sim->fanVelocityX[10][10] = 2.5f;
	sim->fanVelocityY[10][10] = -1.0f;
	// Another pixel of the same cell, since 41 / 4 and 42 / 4 are both 10. Drawing a fan over an
	// existing fan must reset the velocity too, although the wall type stays the same.
	sim->CreateWall(41, 42, WL_FAN);
	EXPECT_EQ(sim->wallMap[10][10], WL_FAN);
	EXPECT_EQ(sim->fanVelocityX[10][10], 0.0f);
	EXPECT_EQ(sim->fanVelocityY[10][10], 0.0f);
}

// CreateWall raises the flag when either the new wall or the one it replaces is a gravity wall.
// The test lowers it by hand before the erasing step, so the second 1 can't be left over from the
// drawing step.
TEST_F(WallsTest, GravityWallsMarkTheMaskWhenDrawnOrErased)
{
	sim->gravWallChanged = 0;
	sim->CreateWall(40, 40, WL_WALL);
	EXPECT_EQ(sim->gravWallChanged, 0);
	sim->CreateWall(40, 40, WL_GRVTY);
	EXPECT_EQ(sim->gravWallChanged, 1);
	sim->gravWallChanged = 0;
	sim->CreateWall(40, 40, WL_ERASE);
	EXPECT_EQ(sim->gravWallChanged, 1);
}

TEST_F(WallsTest, EraseAllRemovesOneParticlePerPixelAndNearbySigns)
{
	// Two particles share pixel (41, 41), to show which one the erase takes. Cell (10, 10) covers
	// pixels 40 to 43, so (43, 43) is its last pixel and column 44 already belongs to the next
	// cell.
	int under = sim->CreatePart(-3, 41, 41, SOLID);
	int photon = sim->CreatePart(-3, 41, 41, ENERGY);
	int corner = sim->CreatePart(-3, 43, 43, PART);
	int outside = sim->CreatePart(-3, 44, 41, PART);
	ASSERT_GE(under, 0);
	ASSERT_GE(photon, 0);
	ASSERT_GE(corner, 0);
	ASSERT_GE(outside, 0);
	// The sign range starts at the cell's first pixel and ends one past its last, 40 to 44
	// inclusive on both axes. So (44, 44) goes, while column 45 and row 39 are just out of reach.
	sim->signs.emplace_back("on the corner", 40, 40, Sign::Left);
	sim->signs.emplace_back("four right and below", 44, 44, Sign::Left);
	sim->signs.emplace_back("five right", 45, 40, Sign::Left);
	sim->signs.emplace_back("above", 40, 39, Sign::Left);
	sim->wallMap[10][10] = WL_WALL;
	sim->particlesChanged = 0;

	sim->CreateWall(42, 42, WL_ERASEA);

	EXPECT_EQ(sim->wallMap[10][10], WL_ERASE);
	EXPECT_EQ(sim->parts[photon].type, 0);
	EXPECT_EQ(sim->parts[under].type, SOLID) << "one particle per pixel, the photon first";
	EXPECT_EQ(sim->parts[corner].type, 0);
	EXPECT_EQ(sim->parts[outside].type, PART);
	EXPECT_EQ(sim->particlesChanged, 1);
	ASSERT_EQ(sim->signs.size(), 2u);
	EXPECT_EQ(sim->signs[0].text, String("five right"));
	EXPECT_EQ(sim->signs[1].text, String("above"));
	EXPECT_TRUE(CellsHolding(WL_ERASEA).empty());
}

TEST_F(WallsTest, WallLinesAreFourConnectedAndIndependentOfDirection)
{
	// The pixel line from (40, 40) to (52, 52) steps diagonally; each step adds the point below it,
	// which crosses into the next cell row at pixels (43, 44), (47, 48) and (51, 52).
	const CellSet expected = { { 10, 10 }, { 10, 11 }, { 11, 11 }, { 11, 12 }, { 12, 12 }, { 12, 13 }, { 13, 13 } };
	sim->CreateWallLine(40, 40, 52, 52, 0, 0, WL_WALL, nullptr);
	EXPECT_EQ(CellsHolding(WL_WALL), expected);
	sim->ClearSim();
	// Drawn backwards, the line must still add the point below each diagonal step. Adding the
	// point on the other side, (44, 43) for the first crossing, would fill cell (11, 10) instead
	// of (10, 11).
	sim->CreateWallLine(52, 52, 40, 40, 0, 0, WL_WALL, nullptr);
	EXPECT_EQ(CellsHolding(WL_WALL), expected);
}

TEST_F(WallsTest, WallLinesUseTheBrushRadius)
{
	Brush brush(ui::Point(0, 4));
	// The radius arguments are 0, so without the brush the line would fill row 10 alone. The brush
	// height of 4 adds 4 / 4 = 1 row above and below.
	sim->CreateWallLine(40, 40, 48, 40, 0, 0, WL_WALL, &brush);
	CellSet expected;
	for (int x = 10; x <= 12; x++)
	{
		for (int y = 9; y <= 11; y++)
		{
			expected.insert({ x, y });
		}
	}
	EXPECT_EQ(CellsHolding(WL_WALL), expected);
}

TEST_F(WallsTest, WallBoxCoversEveryCellUnderItsPixelsInEitherCornerOrder)
{
	// The larger corner is given first. The pixels run from 3 to 10 across and 3 to 9 down, and 3
	// / 4 = 0, 10 / 4 = 2 and 9 / 4 = 2, so cells that the box merely touches are filled whole.
	sim->CreateWallBox(10, 9, 3, 3, WL_CNDTR);
	CellSet expected;
	for (int x = 0; x <= 2; x++)
	{
		for (int y = 0; y <= 2; y++)
		{
			expected.insert({ x, y });
		}
	}
	EXPECT_EQ(CellsHolding(WL_CNDTR), expected);
}

class FloodWallsTest : public WallsTest
{
protected:
	// A ring of WL_WALL around the cells 11..19 x 11..19.
	CellSet Ring() const
	{
		// The corners are inserted twice and the set keeps one of each, which leaves 40 cells.
		// They touch side to side, so a fill can neither leak through the ring nor lose its way
		// along it.
		CellSet ring;
		for (int i = 10; i <= 20; i++)
		{
			ring.insert({ i, 10 });
			ring.insert({ i, 20 });
			ring.insert({ 10, i });
			ring.insert({ 20, i });
		}
		return ring;
	}

	CellSet Inside() const
	{
		CellSet inside;
		for (int x = 11; x <= 19; x++)
		{
			for (int y = 11; y <= 19; y++)
			{
				inside.insert({ x, y });
			}
		}
		return inside;
	}
};

TEST_F(FloodWallsTest, FillOfAnEmptyCellStaysInsideTheRing)
{
	SetCells(Ring(), WL_WALL);
	// Pixel 60 is in cell 15, the middle of the ring. With -1 as the matched wall, a drawing fill
	// spreads over empty cells; the next test shows that it does nothing when started on a wall.
	EXPECT_EQ(sim->FloodWalls(60, 60, WL_CNDTW, -1), 1);
	EXPECT_EQ(CellsHolding(WL_CNDTW), Inside());
	EXPECT_EQ(CellsHolding(WL_WALL), Ring());
}

TEST_F(FloodWallsTest, FillStartedOnAWallChangesNothing)
{
	SetCells(Ring(), WL_WALL);
	EXPECT_EQ(sim->FloodWalls(40, 40, WL_WALL, -1), 1);
	EXPECT_EQ(sim->FloodWalls(40, 40, WL_CNDTW, -1), 1);
	EXPECT_EQ(CellsHolding(WL_WALL), Ring());
	EXPECT_TRUE(CellsHolding(WL_CNDTW).empty());
}

TEST_F(FloodWallsTest, FillWithTheMatchedWallReturnsAtOnce)
{
	SetCells(Ring(), WL_WALL);
	// Replacing a wall with itself would leave cells still matching after they were filled, so the
	// fill must stop before it starts. WL_ERASEA counts as WL_ERASE here, because that is what it
	// leaves in the map.
	EXPECT_EQ(sim->FloodWalls(40, 40, WL_WALL, WL_WALL), 1);
	EXPECT_EQ(sim->FloodWalls(60, 60, WL_ERASE, WL_ERASE), 1);
	EXPECT_EQ(sim->FloodWalls(60, 60, WL_ERASEA, WL_ERASE), 1);
	EXPECT_EQ(CellsHolding(WL_WALL), Ring());
}

TEST_F(FloodWallsTest, FillWithAnUnmatchedStartCellReturnsOne)
{
	SetCells(Ring(), WL_WALL);
	EXPECT_EQ(sim->FloodWalls(60, 60, WL_CNDTW, WL_WALL), 1);
	EXPECT_TRUE(CellsHolding(WL_CNDTW).empty());
}

TEST_F(FloodWallsTest, ErasingFillRemovesTheConnectedWallOnly)
{
	SetCells(Ring(), WL_WALL);
	sim->wallMap[50][50] = WL_WALL;
	// An erasing fill with -1 needs a wall under its start cell, and this is the one case here
	// that returns 0. Pixel (41, 43) below is in the ring's corner cell (10, 10), from which all
	// of the ring is reached.
	EXPECT_EQ(sim->FloodWalls(60, 60, WL_ERASE, -1), 0) << "an empty start cell";
	EXPECT_EQ(sim->FloodWalls(41, 43, WL_ERASEA, -1), 1);
	EXPECT_EQ(CellsHolding(WL_WALL), (CellSet{ { 50, 50 } }));
	EXPECT_TRUE(CellsHolding(WL_ERASEA).empty());
}

TEST_F(FloodWallsTest, FanMarkerFillsAConnectedFanRegion)
{
	// The region is bent around the empty cell (30, 31), so from its start at (30, 30) the fill
	// has to go through column 31 to reach (30, 32).
	CellSet fans = { { 30, 30 }, { 31, 30 }, { 31, 31 }, { 31, 32 }, { 30, 32 } };
	SetCells(fans, WL_FAN);
	sim->wallMap[40][40] = WL_FAN;
	constexpr int MARKER = 255;
	EXPECT_EQ(sim->FloodWalls(121, 122, MARKER, WL_FAN), 1);
	EXPECT_EQ(CellsHolding(MARKER), fans);
	EXPECT_EQ(CellsHolding(WL_FAN), (CellSet{ { 40, 40 } }));
}

TEST_F(WallsTest, ClearAreaRemovesParticlesWallsAndSigns)
{
	int left = sim->CreatePart(-3, 20, 20, PART);
	int right = sim->CreatePart(-3, 30, 25, PART);
	int beyond = sim->CreatePart(-3, 31, 25, PART);
	ASSERT_GE(beyond, 0);
	// The positions are moved off the pixels where the particles were created, because the float
	// position decides. An area from 20 to 30 takes in half a pixel more on each side: 19.5 and
	// 30.5 go, 30.6 stays.
	sim->parts[left].x = 19.5f;
	sim->parts[right].x = 30.5f;
	sim->parts[beyond].x = 30.6f;
	sim->wallMap[5][5] = WL_GRVTY;
	sim->electricityMap[5][5] = 9;
	// The area ends at pixel 30, and 30 / 4 = 7, so cell 7 is erased although its pixel 31 lies
	// outside. Cell 8 starts at pixel 32 and stays.
	sim->wallMap[7][7] = WL_WALL;
	sim->wallMap[8][8] = WL_WALL;
	sim->signs.emplace_back("inside", 25, 25, Sign::Left);
	sim->signs.emplace_back("", 26, 26, Sign::Left);
	sim->signs.emplace_back("outside", 31, 25, Sign::Left);
	sim->gravWallChanged = 0;

	sim->ClearArea(20, 20, 10, 10);

	EXPECT_EQ(sim->parts[left].type, 0);
	EXPECT_EQ(sim->parts[right].type, 0);
	EXPECT_EQ(sim->parts[beyond].type, PART);
	EXPECT_EQ(sim->wallMap[5][5], WL_ERASE);
	EXPECT_EQ(sim->electricityMap[5][5], 0);
	EXPECT_EQ(sim->wallMap[7][7], WL_ERASE);
	EXPECT_EQ(sim->wallMap[8][8], WL_WALL);
	EXPECT_EQ(sim->gravWallChanged, 1);
	ASSERT_EQ(sim->signs.size(), 2u);
	EXPECT_TRUE(sim->signs[0].text.empty());
	EXPECT_EQ(sim->signs[1].text, String("outside"));
}

TEST_F(WallsTest, ClearAreaAtTheFieldEdgeSkipsCellsOutsideTheGrid)
{
	sim->wallMap[YCELLS - 1][XCELLS - 1] = WL_WALL;
	sim->ClearArea(XRES - 2, YRES - 2, 40, 40);
	EXPECT_EQ(sim->wallMap[YCELLS - 1][XCELLS - 1], WL_ERASE);
}

class ElectrifyWallsTest : public WallsTest
{
protected:
	// ElectrifyWalls sets the timer of a cell it reaches to 16. The exact comparison leaves out
	// cells that a test charged beforehand with another value.
	CellSet Powered() const
	{
		CellSet powered;
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				if (sim->electricityMap[y][x] == 16)
				{
					powered.insert({ x, y });
				}
			}
		}
		return powered;
	}

	static CellSet Row(int y, int from, int to)
	{
		CellSet cells;
		for (int x = from; x <= to; x++)
		{
			cells.insert({ x, y });
		}
		return cells;
	}

	static CellSet Column(int x, int from, int to)
	{
		CellSet cells;
		for (int y = from; y <= to; y++)
		{
			cells.insert({ x, y });
		}
		return cells;
	}

	static CellSet Without(CellSet cells, std::pair<int, int> cell)
	{
		cells.erase(cell);
		return cells;
	}
};

TEST_F(ElectrifyWallsTest, CrossingLinesStayApart)
{
	const CellSet horizontal = Row(30, 20, 40);
	const CellSet vertical = Column(30, 20, 40);
	SetCells(horizontal, WL_CNDTW);
	SetCells(vertical, WL_CNDTR);

	// ElectrifyWalls takes cell coordinates, unlike CreateWall and FloodWalls, which take pixels.
	// The charge runs straight through the crossing at (30, 30) and powers it, but doesn't turn
	// into the vertical line, although both walls conduct.
	sim->ElectrifyWalls(20, 30);
	EXPECT_EQ(Powered(), horizontal);

	std::fill(&sim->electricityMap[0][0], &sim->electricityMap[0][0] + XCELLS * YCELLS, 0);
	// This run needs the timers cleared above, since the crossing would still hold 16. Coming down
	// the vertical line, the charge passes over the crossing without powering it.
	sim->ElectrifyWalls(30, 20);
	EXPECT_EQ(Powered(), Without(vertical, { 30, 30 }));
}

TEST_F(ElectrifyWallsTest, TJunctionConnectsBothLines)
{
	CellSet junction = Row(30, 20, 40);
	// The stem starts just below the row, so cell (30, 30) has no wall above it. That makes it a
	// junction rather than a crossing, and the charge may turn.
	CellSet stem = Column(30, 31, 40);
	junction.insert(stem.begin(), stem.end());
	SetCells(junction, WL_EWALL);
	sim->ElectrifyWalls(40, 30);
	EXPECT_EQ(Powered(), junction);
}

TEST_F(ElectrifyWallsTest, ChargedCellsBlockTheSpreadUntilTheirTimerFalls)
{
	const CellSet line = Row(30, 20, 40);
	SetCells(line, WL_DTECT);
	// A timer of 8 is the lowest value shown to block: the charge stops at column 24 and the cell
	// keeps its 8. With 7 in the second half, the cell is recharged and the whole line is powered.
	sim->electricityMap[30][25] = 8;
	sim->ElectrifyWalls(20, 30);
	EXPECT_EQ(Powered(), Row(30, 20, 24));
	EXPECT_EQ(sim->electricityMap[30][25], 8);

	std::fill(&sim->electricityMap[0][0], &sim->electricityMap[0][0] + XCELLS * YCELLS, 0);
	sim->electricityMap[30][25] = 7;
	sim->ElectrifyWalls(20, 30);
	EXPECT_EQ(Powered(), line);
}

TEST_F(ElectrifyWallsTest, NonConductiveWallsAndEmptyCellsCarryNothing)
{
	SetCells(Row(30, 20, 40), WL_WALL);
	sim->ElectrifyWalls(20, 30);
	sim->ElectrifyWalls(50, 50);
	sim->ElectrifyWalls(-1, 200);
	EXPECT_TRUE(Powered().empty());
}

TEST_F(WallsTest, EwallOpensWhenItsCellIsPowered)
{
	sim->wallMap[30][30] = WL_EWALL;
	EXPECT_TRUE(sim->IsWallBlocking(121, 121, PART));
	// The arguments are the cell (30, 30), which holds pixel (121, 121) because 121 / 4 = 30. The
	// timer this sets is what makes IsWallBlocking let the particle through.
	sim->ElectrifyWalls(30, 30);
	EXPECT_FALSE(sim->IsWallBlocking(121, 121, PART));
}
}
