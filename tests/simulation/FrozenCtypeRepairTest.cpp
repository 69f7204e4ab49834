// Tests that conduction repairs the ctype of ice and snow only, not of the elements numbered between them.
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
constexpr int X = 100;
constexpr int Y = 100;
constexpr float BELOW_MELTING = 250.0f;

struct RepairCase
{
	std::string name;
	int element;
	int expectedCtype;
};

class FrozenCtypeRepair : public testing::TestWithParam<RepairCase>
{
protected:
	void SetUp() override
	{
		RandomGenerator::Instance().Seed(5);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// A lone particle that always conducts, with no ctype, below any melting point.
TEST_P(FrozenCtypeRepair, OnlyIceAndSnowTakeWater)
{
	const RepairCase& c = GetParam();
	Element& element = test::DefineElement(*sim, c.element, TYPE_SOLID);
	element.HeatConduct = 255;
	element.HighTemperature = 252.05f;
	element.HighTemperatureTransition = ST;
	Particle& particle = test::PutParticle(*sim, 0, c.element, float(X), float(Y));
	particle.temp = BELOW_MELTING;
	particle.ctype = 0;
	sim->RecalcParticleMaps(false);
	sim->UpdateParticles(0, MAX_PARTICLES);
	EXPECT_EQ(sim->parts[0].type, c.element);
	EXPECT_EQ(sim->parts[0].ctype, c.expectedCtype);
	EXPECT_EQ(sim->parts[0].temp, BELOW_MELTING);
}

INSTANTIATE_TEST_SUITE_P(Elements, FrozenCtypeRepair,
	testing::Values(RepairCase{"Ice", PT_ICEI, PT_WATR}, RepairCase{"Metal", PT_METL, 0},
		RepairCase{"Spark", PT_SPRK, 0}, RepairCase{"Snow", PT_SNOW, PT_WATR}),
	[](const testing::TestParamInfo<RepairCase>& info) { return info.param.name; });
}
