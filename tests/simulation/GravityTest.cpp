// Tests of Newtonian gravity: the field against a direct sum, the wall mask, the frame exchange and the lifecycle.
#include "simulation/Gravity.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <queue>
#include <random>
#include <vector>

namespace
{
using WallCells = std::vector<std::vector<uint8_t>>;

// A mass in cell coordinates. massMap is indexed [y][x], and entries that name the same cell add
// up there.
struct PointMass
{
	int x, y;
	float mass;
};

// A worker computation takes milliseconds; this only ends a test that would otherwise hang.
constexpr auto GIVE_UP_AFTER = std::chrono::seconds(60);

// Single-precision transforms of the whole grid stay within about 1e-6 of the exact sum.
constexpr double FFT_TOLERANCE = 5e-6;

// Frames, each gathering the masses anew as the elements do, until one of them hands its mass to the worker.
void RunFramesUntilExchange(Gravity& gravity, const std::vector<PointMass>& masses)
{
	// Set once per call, so each exchange gets its own time limit.
	const auto deadline = std::chrono::steady_clock::now() + GIVE_UP_AFTER;
	for (;;)
	{
		// The masses are added on every pass because a frame without an exchange drops its mass.
		for (const PointMass& point : masses)
		{
			gravity.massMap[point.y][point.x] += point.mass;
		}
		// Must be read before the swap. An exchange puts another buffer behind massMap, so a
		// changed address of the first cell is the sign that the worker took this one.
		const float* gathered = &gravity.massMap[0][0];
		gravity.swap_grav_buffers();
		if (&gravity.massMap[0][0] != gathered)
		{
			return;
		}
		if (std::chrono::steady_clock::now() > deadline)
		{
			// FAIL leaves only this helper. The calling test runs on and reports its own
			// mismatches too.
			FAIL() << "the worker never took the mass";
		}
	}
}

// The first exchange hands the masses over, the second brings back their field.
void RunFramesUntilFieldOf(Gravity& gravity, const std::vector<PointMass>& masses)
{
	// Both exchanges hand over the same masses. What the first brings back may still belong to
	// earlier masses, and after the second the worker is already busy with these masses again.
	RunFramesUntilExchange(gravity, masses);
	RunFramesUntilExchange(gravity, masses);
}

// Kept in double, so that the rounding of the reference stays far below the single-precision
// tolerances.
struct Field
{
	double x, y;
};

// fieldX = -0.6673 * sum of m * (x - x') / d^3 over the masses elsewhere, likewise fieldY.
Field DirectSum(const std::vector<PointMass>& masses, int x, int y)
{
	Field field = { 0.0, 0.0 };
	for (const PointMass& point : masses)
	{
		const double dx = x - point.x;
		const double dy = y - point.y;
		// A mass exerts nothing on its own cell. Without the skip, the division by a zero distance
		// would give infinity, and infinity times zero is NaN.
		if (dx == 0.0 && dy == 0.0)
		{
			continue;
		}
		const double distance = std::sqrt(dx * dx + dy * dy);
		// One of the three powers of the distance turns dx and dy into a direction. A mass of 1
		// three cells away gives 0.6673 * 3 / 27, about 0.074, and the minus sign points it toward
		// the mass.
		const double pull = -0.6673 * point.mass / (distance * distance * distance);
		field.x += pull * dx;
		field.y += pull * dy;
	}
	return field;
}

WallCells EmptyWalls()
{
	return WallCells(YCELLS, std::vector<uint8_t>(XCELLS, 0));
}

// Flat copy of the walls in the layout that wallMap points into. Gravity gets only the address of
// cells, so a grid has to live as long as gravity may read it.
struct WallGrid
{
	uint8_t cells[YCELLS][XCELLS] = {};

	explicit WallGrid(const WallCells& walls)
	{
		for (int y = 0; y < YCELLS; y++)
		{
			// Every row must hold exactly XCELLS values: a longer one would run into the next row,
			// a shorter one leave zeros at its end.
			std::copy(walls[y].begin(), walls[y].end(), cells[y]);
		}
	}
};

// Draws only the outline, one cell thick, with all four bounds included: 10 to 20 encloses an open
// area of 9 by 9 cells.
void DrawWallRectangle(WallCells& walls, int left, int top, int right, int bottom)
{
	for (int x = left; x <= right; x++)
	{
		walls[top][x] = WL_GRVTY;
		walls[bottom][x] = WL_GRVTY;
	}
	for (int y = top; y <= bottom; y++)
	{
		walls[y][left] = WL_GRVTY;
		walls[y][right] = WL_GRVTY;
	}
}

// Independent oracle for the mask: a breadth-first search over the four neighbours of each cell.
std::vector<std::vector<bool>> ReferenceMask(const WallCells& walls)
{
	// Wall cells are never visited, so they keep false and count as shielded.
	std::vector<std::vector<bool>> acting(YCELLS, std::vector<bool>(XCELLS, false));
	std::vector<std::vector<bool>> seen(YCELLS, std::vector<bool>(XCELLS, false));
	for (int startY = 0; startY < YCELLS; startY++)
	{
		for (int startX = 0; startX < XCELLS; startX++)
		{
			if (walls[startY][startX] == WL_GRVTY || seen[startY][startX])
			{
				continue;
			}
			std::vector<std::pair<int, int>> region;
			std::queue<std::pair<int, int>> queue;
			queue.push({ startX, startY });
			// Marked when queued rather than when taken out, so that no cell enters the queue
			// twice.
			seen[startY][startX] = true;
			bool border = false;
			while (!queue.empty())
			{
				const auto [x, y] = queue.front();
				queue.pop();
				region.push_back({ x, y });
				// Whether the region reaches the edge is known only once the search has ended.
				// That is why its cells are collected first and marked afterwards.
				border = border || x == 0 || y == 0 || x == XCELLS - 1 || y == YCELLS - 1;
				// Diagonals are left out, so a region does not leak between two walls that touch
				// only at their corners.
				const int neighbours[4][2] = { { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } };
				for (const auto& [nx, ny] : neighbours)
				{
					// The bounds are tested first, so seen and walls are never indexed outside the
					// grid.
					if (nx < 0 || ny < 0 || nx >= XCELLS || ny >= YCELLS || seen[ny][nx] || walls[ny][nx] == WL_GRVTY)
					{
						continue;
					}
					seen[ny][nx] = true;
					queue.push({ nx, ny });
				}
			}
			for (const auto& [x, y] : region)
			{
				acting[y][x] = border;
			}
		}
	}
	return acting;
}

// Counts the differing cells, so that a wrong mask gives one failure with a number. A mask value
// must be exactly all ones or zero; any other nonzero value is a mismatch.
int CountMaskMismatches(const Gravity& gravity, const std::vector<std::vector<bool>>& expected)
{
	int mismatches = 0;
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			const uint32_t want = expected[y][x] ? UINT32_MAX : 0u;
			mismatches += gravity.mask[y][x] != want;
		}
	}
	return mismatches;
}

bool AllZero(const Gravity::Map& map)
{
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			// Negative zero passes as zero, while NaN compares unequal and fails.
			if (map[y][x] != 0.0f)
			{
				return false;
			}
		}
	}
	return true;
}

// Lets the worker begin a computation only against a permit, so that a test can hold it inside a
// computation, with the solver's mutex locked, for as long as it likes.
class HeldGravity : public Gravity
{
public:
	// The worker must be done before the gate's members are destroyed, and the base destructor
	// runs only after that. The permits come first, so that a worker waiting at the gate can
	// leave.
	~HeldGravity() override
	{
		Allow(1 << 30);
		stop_grav_async();
	}

	// Permits add up, and those not used yet stay valid for later computations.
	void Allow(int computations)
	{
		const std::lock_guard lock(gateMutex);
		permits += computations;
		// The worker and the test wait on the same condition, so all waiters are woken and each
		// checks its own predicate.
		gate.notify_all();
	}

	// Returns once the worker waits inside a computation for a permit.
	void WaitUntilHeld()
	{
		std::unique_lock lock(gateMutex);
		// Returns at once if the worker is already held. There is no time limit, so permits must
		// not outnumber the computations the test expects before the hold.
		gate.wait(lock, [this] { return held; });
	}

protected:
	void compute_grav_field() override
	{
		{
			// The inner block releases the gate before the real computation, so Allow never has to
			// wait for a transform.
			std::unique_lock lock(gateMutex);
			// Set under the same lock as the permit check, so WaitUntilHeld cannot see a hold
			// while a permit is at hand.
			held = permits == 0;
			gate.notify_all();
			gate.wait(lock, [this] { return permits > 0; });
			permits--;
			held = false;
		}
		Gravity::compute_grav_field();
	}

private:
	std::mutex gateMutex;
	std::condition_variable gate;
	int permits = 0;
	bool held = false;
};

// Takes the largest error over both components and all cells, which leaves one number to compare.
void ExpectFieldMatchesDirectSum(const Gravity& gravity, const std::vector<PointMass>& masses, double tolerance)
{
	double worst = 0.0;
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			const Field expected = DirectSum(masses, x, y);
			worst = std::max(worst, std::abs(gravity.fieldX[y][x] - expected.x));
			worst = std::max(worst, std::abs(gravity.fieldY[y][x] - expected.y));
			// The strength is checked against the length of the computed components, not of the
			// expected ones, so it has to be consistent with the very field it comes with.
			const double length = std::hypot(double(gravity.fieldX[y][x]), double(gravity.fieldY[y][x]));
			worst = std::max(worst, std::abs(gravity.fieldStrength[y][x] - length));
		}
	}
	EXPECT_LE(worst, tolerance);
}

TEST(GravityField, MatchesTheDirectSumOverTheWholeGrid)
{
	struct Case
	{
		const char* name;
		std::vector<PointMass> masses;
		// Zero for the case without mass: there the field must be exactly zero, not merely small.
		double tolerance;
	};
	// The corner masses reach across the whole grid, where a convolution that wrapped around would show.
	const Case cases[] = {
		{ "no mass", {}, 0.0 },
		{ "one cell", { { 50, 40, 1.0f } }, FFT_TOLERANCE },
		{ "opposite corners", { { 0, 0, 3.0f }, { XCELLS - 1, YCELLS - 1, 2.0f } }, FFT_TOLERANCE },
		{ "negative mass repels", { { 100, 20, -4.0f }, { 20, 80, 1.5f }, { 76, 48, 0.25f } }, FFT_TOLERANCE },
	};
	// One instance serves all cases, so each case also shows that nothing is left of the field
	// before it.
	Gravity gravity;
	gravity.Clear();
	gravity.start_grav_async();
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.name);
		RunFramesUntilFieldOf(gravity, test.masses);
		ExpectFieldMatchesDirectSum(gravity, test.masses, test.tolerance);
	}
}

TEST(GravityField, OneCellOfMassPullsTowardItself)
{
	Gravity gravity;
	gravity.Clear();
	gravity.start_grav_async();
	RunFramesUntilFieldOf(gravity, { { 50, 40, 1.0f } });
	// Three cells to the right of the mass, so the pull is negative, toward the left.
	EXPECT_NEAR(gravity.fieldX[40][53], -0.6673 * 3 / 27, 1e-6);
	EXPECT_NEAR(gravity.fieldY[40][53], 0.0, 1e-6);
	EXPECT_NEAR(gravity.fieldX[40][50], 0.0, 1e-6);
	EXPECT_NEAR(gravity.fieldY[40][50], 0.0, 1e-6);
	// Four cells above the mass: dy is -4 and the cubed distance 64, which gives 0.6673 / 16,
	// positive and so downward. The strength has the same size.
	EXPECT_NEAR(gravity.fieldY[36][50], 0.6673 / 16, 1e-6);
	EXPECT_NEAR(gravity.fieldStrength[36][50], 0.6673 / 16, 1e-6);
}

TEST(GravityMask, ShieldsOnlyAreasThatWallsEncloseAwayFromTheBorder)
{
	struct Case
	{
		const char* name;
		WallCells walls;
	};
	std::vector<Case> cases;
	cases.push_back({ "no walls", EmptyWalls() });
	{
		WallCells walls = EmptyWalls();
		DrawWallRectangle(walls, 10, 10, 20, 20);
		cases.push_back({ "closed square", walls });
	}
	{
		WallCells walls = EmptyWalls();
		// The lowest side lies on the last row and is then opened between its corners, so the
		// inside touches the edge and must not be shielded.
		DrawWallRectangle(walls, 40, 85, 60, YCELLS - 1);
		for (int x = 41; x < 60; x++)
		{
			walls[YCELLS - 1][x] = 0;
		}
		cases.push_back({ "open to the bottom row", walls });
	}
	{
		WallCells walls = EmptyWalls();
		DrawWallRectangle(walls, 40, 0, 60, 10);
		for (int x = 41; x < 60; x++)
		{
			walls[0][x] = 0;
		}
		cases.push_back({ "open to the top row", walls });
	}
	{
		WallCells walls = EmptyWalls();
		DrawWallRectangle(walls, 30, 20, 120, 80);
		// Leaves two enclosed regions, the ring between the squares and the inner area, and both
		// must be shielded.
		DrawWallRectangle(walls, 50, 30, 70, 50);
		cases.push_back({ "square within a square", walls });
	}
	{
		WallCells walls = EmptyWalls();
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				// No two open cells share a side, so each is a region of its own and only those on
				// the edge of the grid act.
				walls[y][x] = (x + y) % 2 ? WL_GRVTY : 0;
			}
		}
		cases.push_back({ "checkerboard", walls });
	}
	{
		WallCells walls = EmptyWalls();
		for (int x = 0; x < XCELLS; x++)
		{
			walls[0][x] = walls[YCELLS - 1][x] = WL_GRVTY;
		}
		for (int y = 0; y < YCELLS; y++)
		{
			walls[y][0] = walls[y][XCELLS - 1] = WL_GRVTY;
		}
		// A serpentine corridor through the whole enclosed field.
		for (int y = 2; y < YCELLS - 1; y += 2)
		{
			for (int x = 1; x < XCELLS - 1; x++)
			{
				walls[y][x] = WL_GRVTY;
			}
			// The gaps alternate between the ends: x = 1 at row 2, XCELLS - 2 at row 4. The only
			// path therefore runs the full length of each corridor, which makes the fill as long
			// as it is winding.
			walls[y][(y / 2) % 2 ? 1 : XCELLS - 2] = 0;
		}
		cases.push_back({ "enclosed serpentine", walls });
	}
	// With a fixed seed the walls are the same in every run. The three densities draw from one
	// sequence, so their order matters.
	std::mt19937 random(614);
	for (const int percent : { 30, 45, 60 })
	{
		WallCells walls = EmptyWalls();
		for (auto& row : walls)
		{
			for (uint8_t& cell : row)
			{
				// The other cells are ordinary walls instead of empty ones, which shows that only
				// WL_GRVTY closes an area.
				cell = int(random() % 100) < percent ? WL_GRVTY : WL_WALL;
			}
		}
		cases.push_back({ "random walls", walls });
	}

	Gravity gravity;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.name);
		const WallGrid grid(test.walls);
		// No worker is started here. The mask is computed on the test's own thread, and each round
		// points wallMap at its own grid first.
		gravity.wallMap = grid.cells;
		gravity.compute_grav_mask();
		EXPECT_EQ(CountMaskMismatches(gravity, ReferenceMask(test.walls)), 0);
	}
}

TEST(GravityMask, ClosedSquareMatchesItsDescription)
{
	WallCells walls = EmptyWalls();
	DrawWallRectangle(walls, 10, 10, 20, 20);
	const WallGrid grid(walls);
	Gravity gravity;
	gravity.wallMap = grid.cells;
	gravity.compute_grav_mask();
	EXPECT_EQ(gravity.mask[15][15], 0u);
	// The wall cells themselves are masked too, while the cells just outside, even diagonally at
	// the corner, are not.
	EXPECT_EQ(gravity.mask[10][15], 0u);
	EXPECT_EQ(gravity.mask[9][15], UINT32_MAX);
	EXPECT_EQ(gravity.mask[21][21], UINT32_MAX);
	EXPECT_EQ(gravity.mask[0][0], UINT32_MAX);
	// Clear opens the mask everywhere although the walls are still set, so a shield needs
	// compute_grav_mask after it.
	gravity.Clear();
	EXPECT_EQ(gravity.mask[15][15], UINT32_MAX);
}

// A box of gravity walls around one mass, with another mass and a probe cell outside.
struct ShieldScene
{
	static constexpr PointMass inside = { 15, 15, 5.0f };
	static constexpr PointMass outside = { 100, 60, 2.0f };
	// Declared before gravity and so destroyed after it, which keeps wallMap valid until gravity
	// is gone.
	WallGrid grid;
	Gravity gravity;

	ShieldScene()
		: grid(BoxedWalls())
	{
		gravity.wallMap = grid.cells;
		gravity.Clear();
		// Has to follow Clear, which would reset the mask.
		gravity.compute_grav_mask();
		gravity.start_grav_async();
	}

	static WallCells BoxedWalls()
	{
		WallCells walls = EmptyWalls();
		DrawWallRectangle(walls, 10, 10, 20, 20);
		return walls;
	}
};

TEST(GravityMask, MassInsideAShieldAttractsNothingAndNothingInsideIsAttracted)
{
	ShieldScene scene;
	Gravity& gravity = scene.gravity;
	RunFramesUntilFieldOf(gravity, { ShieldScene::inside, ShieldScene::outside });
	// Only the outer mass is expected. The one in the box would add about 0.0019 to each component
	// here, far beyond the tolerance.
	const Field expected = DirectSum({ ShieldScene::outside }, 40, 40);
	EXPECT_NEAR(gravity.fieldX[40][40], expected.x, 1e-6);
	EXPECT_NEAR(gravity.fieldY[40][40], expected.y, 1e-6);
	// Compared without a tolerance, because shielded cells must hold exactly zero. The last check
	// below looks at a cell of the wall itself.
	EXPECT_EQ(gravity.fieldX[16][16], 0.0f);
	EXPECT_EQ(gravity.fieldY[16][16], 0.0f);
	EXPECT_EQ(gravity.fieldX[10][12], 0.0f);
}

// The mass stays the same from frame to frame while the walls close around it; the shield still
// applies from the next computation on.
TEST(GravityMask, NewShieldAppliesToAnUnchangedMass)
{
	Gravity gravity;
	WallGrid grid(EmptyWalls());
	gravity.wallMap = grid.cells;
	gravity.Clear();
	gravity.compute_grav_mask();
	gravity.start_grav_async();
	const std::vector<PointMass> masses = { ShieldScene::inside };
	RunFramesUntilFieldOf(gravity, masses);
	EXPECT_NEAR(gravity.fieldX[15][40], DirectSum(masses, 40, 15).x, 1e-6);
	// Without a field to begin with, the zero checks at the end would prove nothing.
	ASSERT_NE(gravity.fieldX[15][40], 0.0f);

	const WallGrid boxed(ShieldScene::BoxedWalls());
	// The walls change in place, so wallMap needs no new assignment.
	std::memcpy(grid.cells, boxed.cells, sizeof grid.cells);
	gravity.compute_grav_mask();
	// The first exchange may still bring a field computed with the old mask; the second brings one
	// computed with the shield.
	RunFramesUntilFieldOf(gravity, masses);
	EXPECT_EQ(gravity.fieldX[15][40], 0.0f);
	EXPECT_TRUE(AllZero(gravity.fieldX));
	EXPECT_TRUE(AllZero(gravity.fieldY));
}

TEST(GravityExchange, FramesGoOnWithoutWaitingWhileTheWorkerComputes)
{
	HeldGravity gravity;
	gravity.Clear();
	gravity.start_grav_async();
	gravity.WaitUntilHeld();
	const float* workerHasNoMassYet = &gravity.massMap[0][0];
	// The frames run on a thread of their own, so that a frame which blocks shows up as a timeout.
	auto frames = std::async(std::launch::async, [&gravity, workerHasNoMassYet] {
		int dropped = 0;
		for (int frame = 0; frame < 200; frame++)
		{
			gravity.massMap[40][50] = 1.0f;
			gravity.swap_grav_buffers();
			const bool kept = &gravity.massMap[0][0] == workerHasNoMassYet;
			// A frame counts only if the buffer stayed, its mass was zeroed and no field arrived.
			dropped += kept && gravity.massMap[40][50] == 0.0f && AllZero(gravity.fieldX);
		}
		return dropped;
	});
	const bool finished = frames.wait_for(GIVE_UP_AFTER) == std::future_status::ready;
	// Comes before get, so that frames stuck behind the worker could still finish and the thread
	// end.
	gravity.Allow(1 << 30);
	const int droppedFrames = frames.get();
	ASSERT_TRUE(finished) << "a frame waited for the worker";
	EXPECT_EQ(droppedFrames, 200) << "every frame without an exchange keeps its buffers and drops its mass";

	RunFramesUntilFieldOf(gravity, { { 50, 40, 1.0f } });
	EXPECT_NEAR(gravity.fieldX[40][53], -0.6673 * 3 / 27, 1e-6);
}

TEST(GravityExchange, ClearDuringAComputationDropsItsResult)
{
	HeldGravity gravity;
	gravity.Clear();
	gravity.start_grav_async();
	// The single permit lets the computation through that began without mass. The one that
	// receives the first mass is then held.
	gravity.Allow(1);
	const std::vector<PointMass> first = { { 50, 40, 1.0f } };
	RunFramesUntilExchange(gravity, first);
	gravity.WaitUntilHeld();

	// The worker cannot go on until the permits below, so Clear has to return without waiting for
	// it.
	gravity.Clear();
	gravity.Allow(1 << 30);
	const std::vector<PointMass> second = { { 120, 70, 2.0f } };
	// This exchange meets the computation that was under way during Clear, so the field of the
	// first mass would appear here if it were kept.
	RunFramesUntilExchange(gravity, second);
	EXPECT_TRUE(AllZero(gravity.fieldX));
	EXPECT_TRUE(AllZero(gravity.fieldY));
	EXPECT_TRUE(AllZero(gravity.fieldStrength));

	RunFramesUntilExchange(gravity, second);
	ExpectFieldMatchesDirectSum(gravity, second, FFT_TOLERANCE);
}

TEST(GravityLifecycle, StopZeroesTheMapsAndARestartComputesAgain)
{
	Gravity gravity;
	gravity.Clear();
	// Left over on purpose: swapping while off keeps it, and the start below must zero it.
	gravity.massMap[5][5] = 3.0f;
	gravity.swap_grav_buffers();
	EXPECT_FALSE(gravity.IsEnabled());
	EXPECT_EQ(gravity.massMap[5][5], 3.0f) << "while off, the exchange does nothing";

	gravity.start_grav_async();
	EXPECT_TRUE(gravity.IsEnabled());
	EXPECT_TRUE(AllZero(gravity.massMap));
	const std::vector<PointMass> masses = { { 30, 30, 1.0f }, { 90, 70, -1.0f } };
	RunFramesUntilFieldOf(gravity, masses);
	ASSERT_NE(gravity.fieldX[30][40], 0.0f);
	// Stopping now waits for the field of a new mass, which a restart must not deliver.
	RunFramesUntilExchange(gravity, { { 60, 50, 4.0f } });

	gravity.stop_grav_async();
	EXPECT_FALSE(gravity.IsEnabled());
	for (const Gravity::Map* map : { &gravity.fieldX, &gravity.fieldY, &gravity.fieldStrength, &gravity.massMap })
	{
		EXPECT_TRUE(AllZero(*map));
	}

	gravity.start_grav_async();
	// Runs without mass, so the field still pending for the mass of 4 would be the only source of
	// a nonzero value.
	RunFramesUntilExchange(gravity, {});
	EXPECT_TRUE(AllZero(gravity.fieldX)) << "the restarted worker begins from zero";
	RunFramesUntilFieldOf(gravity, masses);
	ExpectFieldMatchesDirectSum(gravity, masses, FFT_TOLERANCE);
}
}
