// Tests of the particle loop's own way for an element whose only stages between heat and movement are its update
// and a pressure test: the pressure transitions it must still make, by pressure and by a running gravity field,
// the neighbour counts the update takes, and the movement after an update that sets the particle going.
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "simulation/Gravity.h"

namespace
{
constexpr int UPDATED = 321;
constexpr int BROKEN = 322;
constexpr int X = 100;
constexpr int Y = 100;

int updates = 0;
float push = 0.0f;
int takenEmpty = -1;
int takenOther = -1;

int CountAndPush(Simulation*, int i, int, int, int s, int nt, Particle* parts, PositionMapRows)
{
	if (i == 0)
	{
		updates++;
		takenEmpty = s;
		takenOther = nt;
	}
	parts[i].vx = push;
	return 0;
}

class DirectUpdate : public testing::Test
{
protected:
	void SetUp() override
	{
		updates = 0;
		push = 0.0f;
		takenEmpty = -1;
		takenOther = -1;
		Element& updated = test::DefineElement(*sim, UPDATED, TYPE_SOLID);
		updated.Update = &CountAndPush;
		updated.HeatConduct = 0;
		updated.HighPressure = 5.0f;
		updated.HighPressureTransition = BROKEN;
		test::DefineElement(*sim, BROKEN, TYPE_SOLID).HeatConduct = 0;
		RandomGenerator::Instance().Seed(5);
	}

	const Particle& Run(float pressure)
	{
		sim->pressureMap[Y / CELL][X / CELL] = pressure;
		const Particle& particle = test::PutParticle(*sim, 0, UPDATED, float(X), float(Y));
		sim->RecalcParticleMaps(false);
		sim->UpdateParticles(0, MAX_PARTICLES);
		return particle;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct PressureCase
{
	const char* name;
	float highPressure;
	float pressure;
	bool fieldRunning;
	float fieldY;
	int expectType;
	int expectUpdates;
};

class DirectUpdatePressure : public DirectUpdate, public testing::WithParamInterface<PressureCase>
{
};

// The transition comes when the pressure exceeds HighPressure, or the gravity a quarter of it; the update runs
// only without one. While the field is off the gravity is 0, which exceeds a negative quarter.
TEST_P(DirectUpdatePressure, TransitionsAsThePressureStageDoes)
{
	const PressureCase& c = GetParam();
	sim->elements[UPDATED].HighPressure = c.highPressure;
	if (c.fieldRunning)
	{
		sim->gravity->start_grav_async();
		sim->gravityFieldY[Y / CELL][X / CELL] = c.fieldY;
	}
	const Particle& particle = Run(c.pressure);
	EXPECT_EQ(particle.type, c.expectType);
	EXPECT_EQ(updates, c.expectUpdates);
}

INSTANTIATE_TEST_SUITE_P(Loop, DirectUpdatePressure,
	testing::Values(PressureCase{"AboveHigh", 5.0f, 5.5f, false, 0.0f, BROKEN, 0},
		PressureCase{"AtHigh", 5.0f, 5.0f, false, 0.0f, UPDATED, 1},
		PressureCase{"NegativeHighBelowZeroGravity", -1.0f, -5.0f, false, 0.0f, BROKEN, 0},
		PressureCase{"RunningFieldAboveAQuarter", 5.0f, 0.0f, true, -1.5f, BROKEN, 0},
		PressureCase{"RunningFieldAtAQuarter", 5.0f, 0.0f, true, 1.25f, UPDATED, 1}),
	[](const testing::TestParamInfo<PressureCase>& info) { return std::string(info.param.name); });

// An update that sets its resting particle going moves it in the same frame.
TEST_F(DirectUpdate, MovesWhatTheUpdateSetGoing)
{
	push = 1.0f;
	const Particle& particle = Run(0.0f);
	EXPECT_EQ(updates, 1);
	EXPECT_EQ(particle.x, float(X + 1));
	EXPECT_EQ(PmapType(sim->pmap[Y][X + 1]), UPDATED);
}

// The update takes the empty neighbours and those of another element, empty ones included: none of either inside
// a block of its own element, and at its corner the five pixels outside the block, one of them another element.
TEST_F(DirectUpdate, TakesTheNeighbourCounts)
{
	struct Case
	{
		int lastColumn;
		int lastRow;
		bool otherBelowRight;
		int expectEmpty;
		int expectOther;
	};
	const Case cases[] = {{X + 1, Y + 1, false, 0, 0}, {X, Y, true, 4, 5}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int next = 1;
		for (int y = Y - 1; y <= c.lastRow; y++)
		{
			for (int x = X - 1; x <= c.lastColumn; x++)
			{
				if (x != X || y != Y)
				{
					test::PutParticle(*sim, next++, UPDATED, float(x), float(y));
				}
			}
		}
		if (c.otherBelowRight)
		{
			test::PutParticle(*sim, next, BROKEN, float(X + 1), float(Y + 1));
		}
		Run(0.0f);
		EXPECT_EQ(takenEmpty, c.expectEmpty) << "block to " << c.lastColumn << ", " << c.lastRow;
		EXPECT_EQ(takenOther, c.expectOther) << "block to " << c.lastColumn << ", " << c.lastRow;
	}
}
}
