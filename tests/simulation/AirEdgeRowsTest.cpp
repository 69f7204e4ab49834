// Tests of the air smoothing in the two outer rows at the top and bottom, away from the side columns: the cell's own
// value stands in for neighbours off the rows 1..94 and for blocked ones.
#include "SimulationTestSupport.h"

#include "simulation/AirModel.h"

#include <gtest/gtest.h>

namespace
{
// The kernel of the model: 1, e^-2 and e^-4 normalised by the reciprocal of their sum 1.6146037.
constexpr float CENTRE = 0.619347f;
constexpr float EDGE = 0.083819f;
constexpr float CORNER = 0.011344f;

constexpr float BORDER_DAMPING = 0.8f;
constexpr float RETENTION = 0.9999f;

struct EdgeCase
{
	int x, y;
	int blockedX, blockedY;  // a cell that stops air, -1 for none
	float factor;            // damping and retention before the smoothing
	float weight;            // the weights whose neighbours the cell stands in for
};

TEST(AirEdgeRows, OwnValueStandsInForMissingAndBlockedNeighbours)
{
	const EdgeCase cases[] = {
		{ 5, 0, -1, -1, BORDER_DAMPING, CENTRE + 3 * EDGE + 2 * CORNER },
		{ 20, 0, 20, 1, BORDER_DAMPING, CENTRE + 4 * EDGE + 2 * CORNER },
		{ 30, 1, 31, 2, BORDER_DAMPING * RETENTION, CENTRE + EDGE + 3 * CORNER },
		{ 149, 1, -1, -1, BORDER_DAMPING * RETENTION, CENTRE + EDGE + 2 * CORNER },
		{ 5, YCELLS - 2, 4, YCELLS - 3, BORDER_DAMPING * RETENTION, CENTRE + EDGE + 3 * CORNER },
		{ 40, YCELLS - 1, -1, -1, BORDER_DAMPING * RETENTION, CENTRE + 3 * EDGE + 2 * CORNER },
		{ 146, YCELLS - 1, 147, YCELLS - 2, BORDER_DAMPING * RETENTION, CENTRE + 3 * EDGE + 3 * CORNER },
	};
	for (const EdgeCase& c : cases)
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		AirModel& air = *sim->air;
		air.pressure[c.y][c.x] = 1.0f;
		if (c.blockedX >= 0)
		{
			air.blockAir[c.blockedY][c.blockedX] = 1;
		}
		air.UpdateAir();
		EXPECT_NEAR(air.pressure[c.y][c.x], c.factor * c.weight, 1e-5f) << c.x << ", " << c.y;
	}
}
}
