// Tests of the short row test of a liquid at rest (OpenPairScan::AllOpenShort) against the pixel-by-pixel rule:
// obstacles on every pixel in and next to the range, walls in every cell under and next to it, at the edges of
// the field, and the first pixel of the liquid's walk tested alone (SkipOpenPairs).
#include <vector>

#include <gtest/gtest.h>

#include "simulation/MovementSupport.h"
#include "simulation/WallType.h"

namespace
{
constexpr int OWN = 2;
constexpr int OTHER = 1;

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

	template <int COUNT>
	bool AllOpenShort(int first) const
	{
		return movement::OpenPairScan(OWN, View(0), View(1)).AllOpenShort<COUNT>(first);
	}

	// The rule one pixel at a time: both rows hold the own element in an open cell.
	bool AllOpenByPixel(int first, int end) const
	{
		for (int x = first; x < end; x++)
		{
			if (!View(0).IsOwnOpen(x, OWN) || !View(1).IsOwnOpen(x, OWN))
			{
				return false;
			}
		}
		return true;
	}

	std::vector<uint32_t> pixels[2];
	std::vector<uint8_t> walls[2];
};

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
	const uint32_t blockers[] = {0, PmapEntry(9, OTHER)};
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
					ASSERT_EQ(rows.AllOpenShort<COUNT>(first), !inside)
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
					ASSERT_EQ(rows.AllOpenShort<COUNT>(first), rows.AllOpenByPixel(first, first + COUNT))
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
