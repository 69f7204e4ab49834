// The stagnant flag across the moves of falling elements: a particle that came to rest in an earlier frame
// loses the flag as soon as it moves again, and keeps it while it finds nowhere to go.
#include <vector>

#include <gtest/gtest.h>

#include "MovementTestSupport.h"

using namespace movement_test;

namespace
{
struct Offset
{
	int dx;
	int dy;
};

class StagnantFlag : public MovementFixture
{
protected:
	static constexpr int X = 100;
	static constexpr int Y = 100;
};

TEST_F(StagnantFlag, MovingAgainClearsItAndRestingKeepsIt)
{
	struct Case
	{
		const char* name;
		int element;
		float vx, vy;
		std::vector<Offset> blocked;
		int nt;
		bool moves;
	};
	const Case cases[] = {
		{"grain falls freely", GRANULAR, 0.0f, 1.0f, {}, 8, true},
		{"grain slides down a diagonal", GRANULAR, 0.0f, 1.0f, {{0, 1}, {1, 1}}, 6, true},
		{"grain moves along x alone", GRANULAR, 1.0f, 1.0f, {{1, 1}}, 7, true},
		{"grain with nothing below", GRANULAR, 0.0f, 1.0f, {{-1, 1}, {0, 1}, {1, 1}}, 5, false},
		{"grain amid its own kind", GRANULAR, 0.0f, 1.0f, {{0, 1}}, 0, false},
		{"drop falls freely", LIQUID, 0.0f, 1.0f, {}, 8, true},
		{"drop slides down a diagonal", LIQUID, 0.0f, 1.0f, {{0, 1}, {1, 1}}, 6, true},
	};
	for (const Case& c : cases)
	{
		for (int seed : {1, 2})
		{
			sim->ClearSim();
			for (Offset offset : c.blocked)
			{
				Place(BLOCKER, X + offset.dx, Y + offset.dy);
			}
			SeedGenerator(seed);
			int i = Place(c.element, X, Y, c.vx, c.vy);
			sim->parts[i].flags = FLAG_STAGNANT;
			Step(i, c.nt);
			bool moved = PixelX(i) != X || PixelY(i) != Y;
			EXPECT_EQ(moved, c.moves) << c.name;
			EXPECT_EQ((sim->parts[i].flags & FLAG_STAGNANT) != 0, !c.moves) << c.name;
		}
	}
}
}
