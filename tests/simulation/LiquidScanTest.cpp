// Tests of the row scan of the liquid spread (SkipOpenPairs, OpenPairScan::AllOpen): where the walk along two
// rows stops, at walls, other elements, the bounds of the range and the edges of the field, in both directions;
// and of the short row test of a liquid at rest (OpenPairScan::AllOpenShort) against the pixel-by-pixel rule.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "simulation/MovementSupport.h"
#include "simulation/WallType.h"

namespace
{
constexpr int OWN = 2;
constexpr int OTHER = 1;

// Two rows of the field, every pixel holding the own element under its own index, with open cells.
struct Rows
{
	Rows() : pixels{std::vector<uint32_t>(XRES), std::vector<uint32_t>(XRES)}, walls{std::vector<uint8_t>(XCELLS),
		std::vector<uint8_t>(XCELLS)}
	{
		for (int x = 0; x < XRES; x++)
		{
			pixels[0][x] = PmapEntry(x + 1, OWN);
			pixels[1][x] = PmapEntry(XRES + x + 1, OWN);
		}
	}

	movement::RowView View(int row) const
	{
		return {pixels[row].data(), walls[row].data()};
	}

	int Skip(int j, int step, int first, int end) const
	{
		return movement::SkipOpenPairs(j, step, first, end, OWN, View(0), View(1));
	}

	bool AllOpen(int first, int end) const
	{
		return movement::OpenPairScan(OWN, View(0), View(1)).AllOpen(first, end);
	}

	// The walk as the rules state it, one pixel at a time.
	int Walk(int j, int step, int first, int end) const
	{
		while (j >= first && j < end && View(0).IsOwnOpen(j, OWN) && View(1).IsOwnOpen(j, OWN))
		{
			j += step;
		}
		return j;
	}

	bool AllOpenShort(int first, int count) const
	{
		return movement::OpenPairScan(OWN, View(0), View(1)).AllOpenShort(first, count);
	}

	bool AllOpenByPixel(int first, int end) const
	{
		return Walk(first, 1, first, end) == end;
	}

	std::vector<uint32_t> pixels[2];
	std::vector<uint8_t> walls[2];
};

// What stands in the way: an entry at a pixel or a wall in a cell of one row.
struct Obstacle
{
	int row;
	int pixel;  // -1 for a wall
	uint32_t entry;
	int cell;
	int wall;
};

Obstacle Entry(int row, int pixel, uint32_t entry)
{
	return {row, pixel, entry, 0, 0};
}

Obstacle Wall(int row, int cell, int wall)
{
	return {row, -1, 0, cell, wall};
}

struct ScanCase
{
	const char* name;
	std::vector<Obstacle> obstacles;
	int j;
	int step;
	int first;
	int end;
	int expected;
};

void Place(Rows& rows, const Obstacle& obstacle)
{
	if (obstacle.pixel >= 0)
	{
		rows.pixels[obstacle.row][obstacle.pixel] = obstacle.entry;
	}
	else
	{
		rows.walls[obstacle.row][obstacle.cell] = uint8_t(obstacle.wall);
	}
}

TEST(LiquidScan, StopsAtTheFirstPixelThatIsNotAnOpenPairOfItsOwn)
{
	const ScanCase cases[] = {
		{"open to the end of the range", {}, 101, 1, 70, 130, 130},
		{"open to the start of the range", {}, 99, -1, 70, 130, 69},
		{"other element in the first row", {Entry(0, 117, PmapEntry(5, OTHER))}, 101, 1, 70, 130, 117},
		{"other element in the second row", {Entry(1, 83, PmapEntry(5, OTHER))}, 99, -1, 70, 130, 83},
		{"empty pixel", {Entry(0, 105, 0)}, 101, 1, 70, 130, 105},
		{"wall in the second row, from its first pixel", {Wall(1, 30, WL_WALL)}, 101, 1, 70, 130, 120},
		{"wall in the first row, from its last pixel going left", {Wall(0, 20, WL_WALL)}, 99, -1, 70, 130, 83},
		{"a stream wall ends the scan too", {Wall(0, 27, WL_STRM)}, 101, 1, 70, 130, 108},
		{"start pixel closed", {Entry(1, 101, PmapEntry(5, OTHER))}, 101, 1, 70, 130, 101},
		{"start at the end", {}, 130, 1, 70, 130, 130},
		{"start before the first", {}, 69, -1, 70, 130, 69},
		{"closed just beyond the end", {Entry(0, 120, 0)}, 101, 1, 70, 120, 120},
		{"closed just before the first", {Entry(0, 79, 0)}, 99, -1, 80, 130, 79},
		{"range of one pixel to the right", {}, 101, 1, 70, 102, 102},
		{"range of one pixel to the left", {}, 99, -1, 99, 130, 98},
		{"right edge of the field", {}, 600, 1, 570, XRES, XRES},
		{"last pixel of the field closed", {Entry(1, XRES - 1, 0)}, 600, 1, 570, XRES, XRES - 1},
		{"left edge of the field", {}, 11, -1, 0, 40, -1},
		{"first pixel of the field closed", {Entry(0, 0, 0)}, 11, -1, 0, 40, 0},
		{"wall in the last cell", {Wall(0, XCELLS - 1, WL_WALL)}, 590, 1, 560, XRES, XRES - CELL},
		{"wall in the first cell", {Wall(1, 0, WL_WALL)}, 30, -1, 0, 60, CELL - 1},
	};
	for (const ScanCase& c : cases)
	{
		Rows rows;
		for (const Obstacle& obstacle : c.obstacles)
		{
			Place(rows, obstacle);
		}
		EXPECT_EQ(rows.Skip(c.j, c.step, c.first, c.end), c.expected) << c.name;
	}
}

// Every alignment of the start within a cell, and obstacles on every lane of a cell, far from the start.
TEST(LiquidScan, FindsTheObstacleFromEveryStartAlignment)
{
	for (int start = 200; start < 208; start++)
	{
		for (int obstacle = 240; obstacle < 248; obstacle++)
		{
			Rows rows;
			rows.pixels[(start + obstacle) % 2][obstacle] = PmapEntry(7, OTHER);
			EXPECT_EQ(rows.Skip(start, 1, 150, 290), obstacle) << start << " to " << obstacle;
			EXPECT_EQ(rows.Skip(obstacle + 50, -1, 150, 400), obstacle) << obstacle + 50 << " to " << obstacle;
		}
	}
}

TEST(LiquidScan, RowsOutsideTheFieldAreNotScanned)
{
	Rows rows;
	movement::RowView outside = {nullptr, nullptr};
	EXPECT_EQ(movement::SkipOpenPairs(101, 1, 70, 130, OWN, outside, rows.View(1)), 101);
	EXPECT_EQ(movement::SkipOpenPairs(99, -1, 70, 130, OWN, rows.View(0), outside), 99);
}

// The spread's own ranges (from the pixel x, the side r, the reach rt) over rows with obstacles near both
// edges and walls in the middle, against the walk one pixel at a time.
TEST(LiquidScan, AgreesWithThePixelWalkForEverySpreadRange)
{
	Rows rows;
	const Obstacle obstacles[] = {Entry(0, 2, 0), Entry(1, 9, PmapEntry(3, OTHER)), Wall(0, 40, WL_WALL),
		Wall(1, 41, WL_STRM), Entry(1, 300, 0), Entry(0, 301, 0), Entry(0, 598, PmapEntry(9, OTHER)),
		Entry(1, XRES - 2, 0)};
	for (const Obstacle& obstacle : obstacles)
	{
		Place(rows, obstacle);
	}
	for (int rt : {1, 2, 5, 10, 25, 30, 700})
	{
		for (int x = 0; x < XRES; x++)
		{
			int first = std::max(x - rt, 0);
			int end = std::min(x + rt, XRES);
			for (int r : {-1, 1})
			{
				ASSERT_EQ(rows.Skip(x + r, r, first, end), rows.Walk(x + r, r, first, end))
					<< "x " << x << ", r " << r << ", reach " << rt;
			}
			// The whole side open is the walk leaving the range on that side.
			ASSERT_EQ(rows.AllOpen(x + 1, end), rows.Walk(x + 1, 1, first, end) >= end) << "x " << x << ", reach " << rt;
			ASSERT_EQ(rows.AllOpen(first, x), rows.Walk(x - 1, -1, first, end) < first) << "x " << x << ", reach " << rt;
		}
	}
}
// The starts cover every alignment to a cell, both edges of the field and the last cells, where the load of
// the walls is placed back within the row.
std::vector<int> Starts(int count)
{
	std::vector<int> starts = {0, 1, 2, 3, 4, 5, 6, 7, 200, 201, 202, 203};
	for (int first = XRES - count - 7; first <= XRES - count; first++)
	{
		starts.push_back(first);
	}
	return starts;
}

template <int COUNT>
void CheckObstacles()
{
	// The last differs from the own element only in the top type bit.
	const uint32_t blockers[] = {0, PmapEntry(9, OTHER), PmapEntry(9, OWN | 1 << (PMAPBITS - 1))};
	for (int first : Starts(COUNT))
	{
		for (int row = 0; row < 2; row++)
		{
			for (uint32_t blocker : blockers)
			{
				for (int pixel = std::max(first - 2, 0); pixel < std::min(first + COUNT + 2, XRES); pixel++)
				{
					Rows rows;
					rows.pixels[row][pixel] = blocker;
					bool inside = pixel >= first && pixel < first + COUNT;
					ASSERT_EQ(rows.AllOpenShort(first, COUNT), !inside)
						<< "reach " << COUNT << ", first " << first << ", row " << row << ", pixel " << pixel;
				}
			}
		}
	}
}

template <int COUNT>
void CheckWalls()
{
	const int kinds[] = {WL_WALL, WL_STRM, WL_FAN};
	for (int first : Starts(COUNT))
	{
		int lastCell = (first + COUNT - 1) / CELL;
		for (int row = 0; row < 2; row++)
		{
			for (int kind : kinds)
			{
				for (int cell = std::max(first / CELL - 1, 0); cell <= std::min(lastCell + 1, XCELLS - 1); cell++)
				{
					Rows rows;
					rows.walls[row][cell] = uint8_t(kind);
					ASSERT_EQ(rows.AllOpenShort(first, COUNT), rows.AllOpenByPixel(first, first + COUNT))
						<< "reach " << COUNT << ", first " << first << ", row " << row << ", cell " << cell;
				}
			}
		}
	}
}

TEST(LiquidRestScan, AnyPixelInTheRangeThatIsNotItsOwnClosesIt)
{
	CheckObstacles<CELL>();
	CheckObstacles<9>();
	CheckObstacles<10>();
	CheckObstacles<3 * CELL>();
}

TEST(LiquidRestScan, AWallUnderTheRangeClosesItAndOneBesideItDoesNot)
{
	CheckWalls<CELL>();
	CheckWalls<9>();
	CheckWalls<10>();
	CheckWalls<3 * CELL>();
}

// The walk's first pixel decides alone when it is not an open pair, in either row, for pixels and walls.
TEST(LiquidRestScan, TheWalkStopsAtAClosedFirstPixelAndScansOnFromAnOpenOne)
{
	struct Case
	{
		const char* name;
		int row;
		int pixel;  // -1: the wall case below
		int wallCell;
		int step;
		int expected;
	};
	const Case cases[] = {
		{"first pixel empty in the target row", 0, 101, -1, 1, 101},
		{"first pixel empty in the free row", 1, 101, -1, -1, 101},
		{"first pixel walled in the free row", 1, -1, 25, 1, 101},
		{"first pixel walled in the target row, going left", 0, -1, 25, -1, 101},
		{"open first pixel, obstacle further right", 0, 110, -1, 1, 110},
		{"open first pixel, obstacle further left", 1, 90, -1, -1, 90},
	};
	for (const Case& c : cases)
	{
		Rows rows;
		if (c.pixel >= 0)
		{
			rows.pixels[c.row][c.pixel] = 0;
		}
		else
		{
			rows.walls[c.row][c.wallCell] = uint8_t(WL_WALL);
		}
		EXPECT_EQ(movement::SkipOpenPairs(101, c.step, 70, 130, OWN, rows.View(0), rows.View(1)), c.expected) << c.name;
	}
}
}
