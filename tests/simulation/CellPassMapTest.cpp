// Tests of the cell pass over the whole field: every cell, wherever it lies in a row, counts its timer down and
// gets the block bits its wall and timer call for.
#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "simulation/AirModel.h"
#include "simulation/WallType.h"

namespace
{
struct CellCase
{
	int wall;
	int timer;
	int timerAfter;
	int blockAir;
	int blockAirHeat;
};

constexpr CellCase CASES[] = {{WL_CNDTW, 0, 0, 1, 8}, {WL_WALL, 3, 2, 1, 8}, {WL_NOAIR, 255, 254, 1, 8},
	{WL_GRVTY, 0, 0, 0, 8}, {WL_EWALL, 0, 0, 1, 8}, {WL_EWALL, 1, 0, 1, 8}, {WL_EWALL, 200, 199, 0, 0},
	{WL_FAN, 0, 0, 0, 0}, {WL_ERASE, 5, 4, 0, 0}, {WL_STASIS, 16, 15, 0, 0}, {0, 128, 127, 0, 0}};
constexpr int CASE_COUNT = sizeof(CASES) / sizeof(CASES[0]);

// Neighbouring cells take different cases, so every position in a row and across row ends meets each case.
const CellCase& CaseOf(int x, int y)
{
	return CASES[(x + y * 7) % CASE_COUNT];
}

TEST(CellPassMap, EveryCellFollowsItsWallAndTimer)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			sim->wallMap[y][x] = uint8_t(CaseOf(x, y).wall);
			sim->electricityMap[y][x] = uint8_t(CaseOf(x, y).timer);
			sim->air->blockAir[y][x] = 1;
			sim->air->blockAirHeat[y][x] = 3;
		}
	}

	sim->BeginFrame();

	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			const CellCase& c = CaseOf(x, y);
			ASSERT_EQ(sim->electricityMap[y][x], c.timerAfter) << x << ", " << y;
			ASSERT_EQ(sim->air->blockAir[y][x], c.blockAir) << x << ", " << y;
			ASSERT_EQ(sim->air->blockAirHeat[y][x], c.blockAirHeat) << x << ", " << y;
		}
	}
}
}
