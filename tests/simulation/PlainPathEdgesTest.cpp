// Tests of the edges of the quick paths: the temperature a particle keeps when it holds its heat, and the
// types a plain refusal must leave to the whole move.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "MovementTestSupport.h"

namespace
{
constexpr int HOLDER = 300;  // test-only element that never conducts, so it always holds its heat
constexpr int X = 100;
constexpr int Y = 100;

// The clamp to 0..9999 K: values within it, -0 and NaN come back as they are, the rest at the nearer bound.
TEST(HeldTemperature, IsClampedToTheTemperatureRange)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		float temp;
		float expected;
	};
	const Case cases[] = {
		{300.0f, 300.0f},
		{0.0f, 0.0f},
		{9999.0f, 9999.0f},
		{std::nextafter(9999.0f, 10000.0f), 9999.0f},
		{30000.0f, 9999.0f},
		{std::numeric_limits<float>::infinity(), 9999.0f},
		{-5.0f, 0.0f},
		{-std::numeric_limits<float>::infinity(), 0.0f},
		{-0.0f, -0.0f},
		{nan, nan},
	};
	for (const Case& c : cases)
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		test::DefineElement(*sim, HOLDER, TYPE_SOLID).HeatConduct = 0;
		test::PutParticle(*sim, 0, HOLDER, float(X), float(Y)).temp = c.temp;
		sim->RecalcParticleMaps(false);
		sim->UpdateParticles(0, MAX_PARTICLES);
		float temp = sim->parts[0].temp;
		if (std::isnan(c.expected))
		{
			EXPECT_TRUE(std::isnan(temp)) << c.temp;
			continue;
		}
		EXPECT_EQ(temp, c.expected) << c.temp;
		EXPECT_EQ(std::signbit(temp), std::signbit(c.expected)) << c.temp;
	}
}

using movement_test::MovementFixture;
using movement_test::BLOCKER;
using movement_test::GRANULAR;

class PlainRefusal : public MovementFixture
{
};

// No particle and a type the element table does not hold are never refused plainly: the whole move decides.
TEST_F(PlainRefusal, LeavesTypesWithoutARecordToTheWholeMove)
{
	const int types[] = {0, PT_NUM, PT_NUM + 88, -1, std::numeric_limits<int>::min()};
	for (int type : types)
	{
		sim->ClearSim();
		int i = Place(GRANULAR, X, Y);
		Place(BLOCKER, X, Y + 1);
		sim->parts[i].type = type;
		EXPECT_FALSE(sim->RefusesMovePlainly(i, X, Y, float(X), float(Y + 1))) << type;
	}
	sim->ClearSim();
	int i = Place(GRANULAR, X, Y);
	Place(BLOCKER, X, Y + 1);
	EXPECT_TRUE(sim->RefusesMovePlainly(i, X, Y, float(X), float(Y + 1)));
}
}
