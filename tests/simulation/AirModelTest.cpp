// Tests of the air model: the kernel, the pressure and velocity step, air modes, fans, walls and ambient heat.
#include "SimulationTestSupport.h"

#include "simulation/AirModel.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace
{
// The kernel of the model: 1, e^-2 and e^-4 normalised by the reciprocal of their sum 1.6146037.
constexpr float CENTRE = 0.619347f;
constexpr float EDGE = 0.083819f;
// One centre, four edges and four corners add up to 0.619347 + 0.335276 + 0.045376 = 0.999999.
constexpr float CORNER = 0.011344f;

// Gives each test a new simulation and works on the air model that simulation owns, so changes to
// sim's walls, fans and gravity reach the model under test. The fields are indexed [y][x], while
// the helpers and the case tables name x first.
class AirModelTest : public ::testing::Test
{
protected:
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	// Bound from sim, so it has to be declared after it.
	AirModel& air = *sim->air;

	// Visits the field row by row. An ASSERT inside the callback leaves only that one call, so the
	// remaining cells are still checked and may report too.
	template<class Check>
	void ForEachCell(Check check)
	{
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				check(x, y);
			}
		}
	}

	void FillVelocityX(float value)
	{
		ForEachCell([&](int x, int y) { air.velocityX[y][x] = value; });
	}
};

TEST_F(AirModelTest, ConstructionGivesTheDefaults)
{
	auto fresh = std::make_unique<AirModel>(*sim);
	EXPECT_EQ(fresh->airMode, 0);
	EXPECT_EQ(fresh->ambientAirTemp, 295.15f);
	EXPECT_EQ(fresh->ambientHeat[50][50], 0.0f);
	EXPECT_EQ(fresh->blockAirHeat[50][50], 0);
	// These two compare addresses: the simulation's maps are the arrays of its own model, and
	// building a second model on the same simulation must not redirect them.
	EXPECT_EQ(sim->pressureMap, air.pressure);
	EXPECT_EQ(sim->ambientHeatMap, air.ambientHeat);
}

TEST_F(AirModelTest, KernelWeightsSumToOne)
{
	const float expected[3][3] = { { CORNER, EDGE, CORNER }, { EDGE, CENTRE, EDGE }, { CORNER, EDGE, CORNER } };
	float sum = 0.0f;
	for (int dy = 0; dy < 3; dy++)
	{
		for (int dx = 0; dx < 3; dx++)
		{
			EXPECT_NEAR(air.kernel[dy][dx], expected[dy][dx], 1e-6f);
			sum += air.kernel[dy][dx];
		}
	}
	EXPECT_NEAR(sum, 1.0f, 1e-6f);
}

TEST_F(AirModelTest, OneCellOfPressureSpreadsByTheKernel)
{
	constexpr float start = 10.0f;
	air.pressure[50][60] = start;
	air.UpdateAir();
	// Retention acts before the smoothing, so the kernel spreads 9.999: about 6.193 stays in the
	// centre and 0.838 goes to each edge neighbour.
	float retained = 0.9999f * start;
	EXPECT_FLOAT_EQ(air.pressure[50][60], CENTRE * retained);
	for (auto [x, y] : { std::pair{ 59, 50 }, { 61, 50 }, { 60, 49 }, { 60, 51 } })
	{
		EXPECT_NEAR(air.pressure[y][x], EDGE * retained, 1e-5f);
	}
	for (auto [x, y] : { std::pair{ 59, 49 }, { 61, 49 }, { 59, 51 }, { 61, 51 } })
	{
		EXPECT_NEAR(air.pressure[y][x], CORNER * retained, 1e-5f);
	}
	// One step smooths over direct neighbours only, so two cells away the pressure is still
	// exactly 0.
	EXPECT_EQ(air.pressure[50][62], 0.0f);
	// The gradient drives air outwards through all four faces.
	EXPECT_GT(air.velocityX[50][60], 0.0f);
	// A cell's velocities belong to its right and lower faces. The left and upper faces of cell
	// 60, 50 are therefore read at column 59 and row 49.
	EXPECT_LT(air.velocityX[50][59], 0.0f);
	EXPECT_GT(air.velocityY[50][60], 0.0f);
	EXPECT_LT(air.velocityY[49][60], 0.0f);
}

TEST_F(AirModelTest, BorderDampingActsBeforeThePressureStep)
{
	struct Case
	{
		int x, y;
		float damping;
		// The neighbours standing in for the centre in the kernel sum: off the rows 1..94 and columns 1..151.
		float weight;
	};
	// Cell 1, 1 is damped for its column and its row, 0.8 x 0.8 = 0.64, and lacks two edge and
	// three corner neighbours. Cell 5, 1 is damped once and lacks only the row above: 0.8 x 0.9999
	// x 0.725854 = 0.5806.
	const Case cases[] = {
		{ 1, 1, 0.64f, CENTRE + 2 * EDGE + 3 * CORNER },
		{ 5, 1, 0.8f, CENTRE + EDGE + 2 * CORNER },
		{ 20, 50, 1.0f, CENTRE },
	};
	for (const Case& c : cases)
	{
		// Removes the air the previous case has spread, which could otherwise reach the next cell.
		air.Clear();
		air.pressure[c.y][c.x] = 1.0f;
		air.UpdateAir();
		EXPECT_NEAR(air.pressure[c.y][c.x], c.damping * 0.9999f * c.weight, 1e-5f) << c.x << ", " << c.y;
	}
}

TEST_F(AirModelTest, ClosedRingOfWallKeepsAPressureDifference)
{
	// The loop closes the corners as well, since the kernel also reaches diagonally.
	for (int i = 40; i <= 60; i++)
	{
		air.blockAir[40][i] = air.blockAir[60][i] = 1;
		air.blockAir[i][40] = air.blockAir[i][60] = 1;
	}
	for (int y = 41; y < 60; y++)
	{
		for (int x = 41; x < 60; x++)
		{
			air.pressure[y][x] = 50.0f;
		}
	}
	for (int step = 0; step < 50; step++)
	{
		air.UpdateAir();
	}
	EXPECT_GT(air.pressure[50][50], 10.0f);
	// The middle of each side and two outer corners. The comparison is exact, so the smallest leak
	// through a wall or across a corner fails.
	for (auto [x, y] : { std::pair{ 39, 50 }, { 61, 50 }, { 50, 39 }, { 50, 61 }, { 39, 39 }, { 61, 61 } })
	{
		EXPECT_EQ(air.pressure[y][x], 0.0f) << x << ", " << y;
		EXPECT_EQ(air.velocityX[y][x], 0.0f) << x << ", " << y;
		EXPECT_EQ(air.velocityY[y][x], 0.0f) << x << ", " << y;
	}
}

TEST_F(AirModelTest, FanPushesStillAir)
{
	sim->wallMap[50][60] = WL_FAN;
	sim->fanVelocityX[50][60] = 1.0f;
	sim->fanVelocityY[50][60] = -0.5f;
	air.UpdateAir();
	EXPECT_EQ(air.velocityX[50][60], 1.0f);
	EXPECT_EQ(air.velocityY[50][60], -0.5f);
	// The first step leaves the push in the fan's own cell; a second one is needed to see it next
	// door.
	air.UpdateAir();
	EXPECT_GT(air.velocityX[50][61], 0.0f) << "the push spreads to the neighbours";
}

TEST_F(AirModelTest, FastAirIsNotTakenFromBeyondAWall)
{
	// Air moving right at 20 cells per step reaches cell 60 from about 14 cells upstream. A wall cell at
	// 52 stops the walk at cell 53, whose velocity the wall has slowed: the face to its left is closed
	// (velocity 0), so its pressure falls to 0.3 x (0 - 20) = -6 and its velocity to 19.98 - 0.4 x 6.
	FillVelocityX(20.0f);
	air.blockAir[50][52] = 1;
	air.UpdateAir();
	float smoothed = 0.999f * 20.0f;
	float slowed = smoothed - 0.4f * 6.0f;
	// 0.7 of the air arriving at cell 60 is its own 19.98 and 0.3 is the 17.58 from cell 53, which
	// makes 19.26. Without the stop at the wall it would be 19.98.
	EXPECT_NEAR(air.velocityX[50][60], 0.7f * smoothed + 0.3f * slowed, 1e-3f);
}

TEST_F(AirModelTest, AirMovingLeftIsNotWalked)
{
	// Moving left, the source of cell 44 lies near cell 58 beyond the wall at 52 and is taken there.
	FillVelocityX(-20.0f);
	air.blockAir[50][52] = 1;
	air.UpdateAir();
	// Both shares are the unslowed 19.98 here, so the wall leaves no trace in the result.
	EXPECT_NEAR(air.velocityX[50][44], -0.999f * 20.0f, 1e-3f);
}

TEST_F(AirModelTest, AirModes)
{
	struct Case
	{
		int mode;
		bool pressureZero, velocityZero;
	};
	const Case cases[] = {
		{ 0, false, false },
		{ 1, true, false },
		{ 2, false, true },
		{ 3, true, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.mode);
		air.Clear();
		air.airMode = c.mode;
		air.pressure[50][60] = 10.0f;
		// Placed 40 columns from the pressure, so that each field has a source of its own.
		air.velocityX[50][20] = 3.0f;
		air.UpdateAir();
		// The whole field is scanned, so one cell left over anywhere counts. A negative zero
		// compares equal to 0 and does not.
		bool anyPressure = false;
		bool anyVelocity = false;
		ForEachCell([&](int x, int y) {
			anyPressure = anyPressure || air.pressure[y][x] != 0.0f;
			anyVelocity = anyVelocity || air.velocityX[y][x] != 0.0f || air.velocityY[y][x] != 0.0f;
		});
		EXPECT_EQ(anyPressure, !c.pressureZero);
		EXPECT_EQ(anyVelocity, !c.velocityZero);
	}
}

TEST_F(AirModelTest, PressureOffStillLetsThePressureStepDriveVelocities)
{
	air.airMode = 1;
	air.pressure[50][60] = 10.0f;
	air.UpdateAir();
	// The two checks together fix the order within a step: the air starts still, so the gradient
	// of the 10 has to act on the velocities before the pressure is wiped.
	EXPECT_EQ(air.pressure[50][60], 0.0f);
	EXPECT_GT(air.velocityX[50][60], 0.0f);
}

TEST_F(AirModelTest, NoUpdateModeChangesNothing)
{
	air.airMode = 4;
	// Each value sits where an update would show: the cell at 1, 1 would be damped, as would the
	// corner velocity, and the fan would push the still air.
	air.pressure[1][1] = 10.0f;
	air.velocityX[0][0] = 2.0f;
	sim->wallMap[50][60] = WL_FAN;
	sim->fanVelocityX[50][60] = 1.0f;
	air.UpdateAir();
	EXPECT_EQ(air.pressure[1][1], 10.0f);
	EXPECT_EQ(air.velocityX[0][0], 2.0f);
	EXPECT_EQ(air.velocityX[50][60], 0.0f);
}

TEST_F(AirModelTest, ValuesStayWithinTheLimits)
{
	// Starts every cell at a limit. The sign of the pressure alternates like a chessboard, so
	// direct neighbours differ by 512, the steepest gradient the range allows.
	ForEachCell([&](int x, int y) {
		air.pressure[y][x] = (x + y) % 2 ? 256.0f : -256.0f;
		air.velocityX[y][x] = (x % 3) ? 256.0f : -256.0f;
		air.velocityY[y][x] = (y % 3) ? -256.0f : 256.0f;
	});
	sim->wallMap[50][60] = WL_FAN;
	// Adds its push to air that is already fast, so the limit has to hold after the fan as well.
	sim->fanVelocityX[50][60] = 100.0f;
	for (int step = 0; step < 3; step++)
	{
		air.UpdateAir();
		ForEachCell([&](int x, int y) {
			ASSERT_LE(std::fabs(air.pressure[y][x]), 256.0f);
			ASSERT_LE(std::fabs(air.velocityX[y][x]), 256.0f);
			ASSERT_LE(std::fabs(air.velocityY[y][x]), 256.0f);
		});
	}
}

TEST_F(AirModelTest, InvertTwiceRestoresEveryBit)
{
	ForEachCell([&](int x, int y) {
		air.pressure[y][x] = float(x) * 0.37f - float(y);
		// Four of five columns hold 0, so that the sign of zero is tested along with ordinary
		// values.
		air.velocityX[y][x] = x % 5 ? 0.0f : -1.5f;
		air.velocityY[y][x] = float(y) / 7.0f;
	});
	// Compares bit patterns because 0 and -0 are equal as floats, and a lost sign would go
	// unnoticed.
	auto bits = [&]() {
		std::vector<uint32_t> all;
		ForEachCell([&](int x, int y) {
			all.push_back(std::bit_cast<uint32_t>(air.pressure[y][x]));
			all.push_back(std::bit_cast<uint32_t>(air.velocityX[y][x]));
			all.push_back(std::bit_cast<uint32_t>(air.velocityY[y][x]));
		});
		return all;
	};
	const std::vector<uint32_t> before = bits();
	air.Invert();
	EXPECT_EQ(air.pressure[0][1], -0.37f);
	// Column 1 holds a zero, which only signbit can tell from a negated one.
	EXPECT_TRUE(std::signbit(air.velocityX[0][1])) << "0 becomes -0";
	air.Invert();
	EXPECT_EQ(bits(), before);
}

// The step leaves rows without air alone. A second field takes the same disturbance and air in a column far to the
// right of every row, so it works every row out; away from that column both fields must agree bit for bit.
TEST(AirQuietRows, RowsWithoutAirMatchRowsWorkedOut)
{
	enum class Seed
	{
		PRESSURE,
		VELOCITY_X,
		VELOCITY_Y,
		FAN
	};
	struct Case
	{
		Seed seed;
		int x, y;
		float value;
		bool negativeZeros;  // the field is inverted first, so every zero is -0
	};
	// Besides inner rows, the cases seed the outermost rows and the ones next to them, where a
	// wrong choice of rows to skip would show first.
	const Case cases[] = {
		{ Seed::PRESSURE, 30, 50, 10.0f, false },
		{ Seed::PRESSURE, 0, 0, 10.0f, false },
		{ Seed::PRESSURE, 10, 1, -10.0f, false },
		{ Seed::PRESSURE, 20, YCELLS - 2, 10.0f, false },
		{ Seed::PRESSURE, 30, 50, 10.0f, true },
		{ Seed::VELOCITY_X, 30, 40, 3.0f, false },
		{ Seed::VELOCITY_X, 30, YCELLS - 1, 1.0f, false },
		{ Seed::VELOCITY_Y, 30, 2, -2.0f, false },
		{ Seed::VELOCITY_Y, 50, 60, 3.0f, false },
		{ Seed::FAN, 30, 20, 1.0f, false },
		{ Seed::FAN, 30, 70, 0.0f, false },
	};
	constexpr int BUSY_COLUMN = 140;
	// Leaves a margin of 20 columns before the busy one, more than its air can cross in the three
	// steps.
	constexpr int COMPARED_COLUMNS = 120;
	constexpr int STEPS = 3;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << int(c.seed) << " at " << c.x << ", " << c.y);
		std::unique_ptr<Simulation> quietSim = test::MakeSimulation();
		std::unique_ptr<Simulation> busySim = test::MakeSimulation();
		for (Simulation* field : { quietSim.get(), busySim.get() })
		{
			AirModel& model = *field->air;
			switch (c.seed)
			{
			case Seed::PRESSURE:
				model.pressure[c.y][c.x] = c.value;
				break;
			case Seed::VELOCITY_X:
				model.velocityX[c.y][c.x] = c.value;
				break;
			case Seed::VELOCITY_Y:
				model.velocityY[c.y][c.x] = c.value;
				break;
			case Seed::FAN:
				field->wallMap[c.y][c.x] = WL_FAN;
				field->fanVelocityX[c.y][c.x] = c.value;
				// For the value 0 this is -0, so that case also shows whether a fan without a push
				// treats signs of zero alike in both fields.
				field->fanVelocityY[c.y][c.x] = -c.value;
				break;
			}
			if (c.negativeZeros)
			{
				// Has to happen before the busy column is filled, so that column holds +1 in all
				// cases. The seed changes sign as well: 10 becomes -10.
				model.Invert();
			}
		}
		AirModel& quiet = *quietSim->air;
		AirModel& busy = *busySim->air;
		for (int y = 0; y < YCELLS; y++)
		{
			busy.pressure[y][BUSY_COLUMN] = 1.0f;
		}
		for (int step = 0; step < STEPS; step++)
		{
			quiet.UpdateAir();
			busy.UpdateAir();
		}
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < COMPARED_COLUMNS; x++)
			{
				// Compared as bits, so a skipped row that keeps -0 where the full calculation
				// gives 0 is a failure.
				ASSERT_EQ(std::bit_cast<uint32_t>(quiet.pressure[y][x]), std::bit_cast<uint32_t>(busy.pressure[y][x]))
					<< x << ", " << y;
				ASSERT_EQ(std::bit_cast<uint32_t>(quiet.velocityX[y][x]), std::bit_cast<uint32_t>(busy.velocityX[y][x]))
					<< x << ", " << y;
				ASSERT_EQ(std::bit_cast<uint32_t>(quiet.velocityY[y][x]), std::bit_cast<uint32_t>(busy.velocityY[y][x]))
					<< x << ", " << y;
			}
		}
	}
}

TEST_F(AirModelTest, StillAmbientHeatStaysUniform)
{
	air.ambientAirTemp = 300.0f;
	air.SetAmbientHeatAll();
	air.UpdateAirHeat();
	// Neighbouring floats near 300 are about 0.00003 apart, so the tolerance allows a few rounding
	// steps from the weighted sum and no more.
	ForEachCell([&](int x, int y) { ASSERT_NEAR(air.ambientHeat[y][x], 300.0f, 1e-4f); });
}

TEST_F(AirModelTest, BorderHeatIsResetToTheAmbientTemperatureEachStep)
{
	air.ambientAirTemp = 300.0f;
	air.SetAmbientHeatAll();
	// Columns 0 and 1 and the last three columns are border, so it is wider on the right than on
	// the left; YCELLS - 3 probes the same at the bottom.
	for (auto [x, y] : { std::pair{ 0, 50 }, { 1, 50 }, { XCELLS - 3, 50 }, { XCELLS - 1, 50 }, { 60, 0 }, { 60, YCELLS - 3 } })
	{
		air.ambientHeat[y][x] = 1000.0f;
	}
	air.ambientHeat[50][2] = 1000.0f;
	air.UpdateAirHeat();
	ForEachCell([&](int x, int y) {
		// Column 2 is not reset and warms the cells around it, so its direct neighbours are left
		// out of the comparison.
		bool nearHotInnerCell = x <= 3 && y >= 49 && y <= 51;
		if (!nearHotInnerCell)
		{
			ASSERT_NEAR(air.ambientHeat[y][x], 300.0f, 1e-4f) << x << ", " << y;
		}
	});
	EXPECT_GT(air.ambientHeat[50][2], 500.0f) << "column 2 is not part of the border";
}

TEST_F(AirModelTest, HotAirRisesOnlyUnderVerticalGravity)
{
	for (int mode : { 0, 1, 2 })
	{
		SCOPED_TRACE(mode);
		sim->gravityMode = mode;
		air.Clear();
		air.ambientAirTemp = 300.0f;
		air.SetAmbientHeatAll();
		air.ambientHeat[49][60] = 400.0f;
		air.UpdateAirHeat();
		// The heated cell in row 49 is 100 K warmer than row 50, which gives -0.02; negative Y
		// points towards row 0. In the other two modes the same difference must give nothing.
		float expected = mode == 0 ? -0.0002f * 100.0f : 0.0f;
		EXPECT_FLOAT_EQ(air.velocityY[50][60], expected);
		EXPECT_EQ(air.velocityY[49][60], 0.0f) << "cooler air above does not sink";
	}
}

TEST_F(AirModelTest, CellsWithTheHeatBitKeepTheirHeatToThemselves)
{
	air.ambientAirTemp = 300.0f;
	for (bool blocked : { false, true })
	{
		// Levels the whole field again, so the blocked round does not start with heat spread by
		// the open one.
		air.SetAmbientHeatAll();
		air.ambientHeat[50][60] = 400.0f;
		air.blockAirHeat[50][60] = blocked ? BLOCK_AIR_HEAT_BIT : 0;
		air.UpdateAirHeat();
		float neighbour = air.ambientHeat[50][61];
		// Still air carries the neighbour's own 300 K, which makes up 0.3 of the new value.
		float expected = blocked ? 300.0f : 300.0f + 0.7f * EDGE * 100.0f;
		EXPECT_NEAR(neighbour, expected, 1e-3f) << blocked;
	}
}

TEST_F(AirModelTest, RecalculateBlockAirMapsAddsTheParticlesShare)
{
	constexpr int INSULATOR = 1;
	constexpr int CONDUCTOR = 2;
	test::DefineElement(*sim, INSULATOR, TYPE_SOLID).HeatConduct = 0;
	test::DefineElement(*sim, CONDUCTOR, TYPE_SOLID).HeatConduct = 255;
	test::DefineElement(*sim, PT_TTAN, TYPE_SOLID);
	// Conducting, HSWC counts like any element; HeatConduct 255 never does.
	test::DefineElement(*sim, PT_HSWC, TYPE_SOLID).HeatConduct = 255;
	struct Placed
	{
		int type, x, y, life;
	};
	const Placed placed[] = {
		{ PT_TTAN, 41, 41, 0 },
		{ PT_HSWC, 81, 81, 0 },
		{ PT_HSWC, 81, 81, 10 },
		{ CONDUCTOR, 82, 82, 0 },
		{ INSULATOR, 121, 121, 0 },
		{ INSULATOR, 122, 121, 0 },
		{ INSULATOR, 123, 121, 0 },
	};
	for (const Placed& p : placed)
	{
		int i = sim->CreatePart(-3, p.x, p.y, p.type);
		ASSERT_GE(i, 0);
		// The life is set after the creation and before the maps are worked out, because it
		// decides whether HSWC conducts.
		sim->parts[i].life = p.life;
	}
	for (int i = 0; i < 10; i++)
	{
		// A cell is four pixels wide, so x 161 to 163 lie in cell 40 and 164 in cell 41. Of the
		// ten particles eight land in cell 40 and two in cell 41.
		ASSERT_GE(sim->CreatePart(-3, 161 + i % 4, 161, INSULATOR), 0);
	}
	air.RecalculateBlockAirMaps();
	EXPECT_EQ(air.blockAir[10][10], 1);
	EXPECT_EQ(air.blockAirHeat[10][10], BLOCK_AIR_HEAT_BIT);
	// Cell 20 holds three particles but only the HSWC with life 0 counts: the one with life 10
	// conducts and CONDUCTOR has HeatConduct 255.
	EXPECT_EQ(air.blockAirHeat[20][20], 1) ;
	// Pixels 121, 122 and 123 all fall into cell 30, one count for each insulator.
	EXPECT_EQ(air.blockAirHeat[30][30], 3);
	EXPECT_EQ(air.blockAirHeat[40][40], BLOCK_AIR_HEAT_BIT) << "counting stops at the heat bit";
	EXPECT_EQ(air.blockAir[20][20], 0);
}
}
