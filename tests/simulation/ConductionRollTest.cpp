// Tests that a resting solid takes its conduction roll from the generator as the heat rules say, whether or not it
// can ever conduct: one number a frame under the plain rules, none under the legacy rules, and a particle that does
// not conduct keeps its heat, clamped into the temperature range.
#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
constexpr int RESTING = 321;
constexpr float TOO_HOT = 12000.0f;

struct RollCase
{
	const char* name;
	int heatConduct;
	bool legacy;
	int numbersTaken;
};

class ConductionRoll : public testing::TestWithParam<RollCase>
{
};

// Alone in the field, a conducting particle shares its heat with no neighbour and so also ends at the clamp; a
// legacy particle keeps its temperature as it is.
TEST_P(ConductionRoll, TakesTheNumbersOfTheHeatRules)
{
	const RollCase& roll = GetParam();
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	test::DefineElement(*sim, RESTING, TYPE_SOLID).HeatConduct = roll.heatConduct;
	sim->legacyEnable = roll.legacy;
	Particle& particle = test::PutParticle(*sim, 0, RESTING, 100.0f, 100.0f);
	particle.temp = TOO_HOT;
	sim->RecalcParticleMaps(false);
	RandomGenerator::Instance().Seed(7);
	RandomGenerator expected = RandomGenerator::Instance();
	for (int n = 0; n < roll.numbersTaken; n++)
	{
		expected.Next64();
	}

	sim->UpdateParticles(0, MAX_PARTICLES);

	EXPECT_EQ(RandomGenerator::Instance(), expected);
	EXPECT_EQ(particle.type, RESTING);
	EXPECT_EQ(particle.temp, roll.legacy ? TOO_HOT : MAX_TEMP);
}

INSTANTIATE_TEST_SUITE_P(Loop, ConductionRoll,
	testing::Values(RollCase{"Insulator", 0, false, 1}, RollCase{"Conductor", 200, false, 1},
		RollCase{"LegacyInsulator", 0, true, 0}, RollCase{"LegacyConductor", 200, true, 0}),
	[](const testing::TestParamInfo<RollCase>& info) { return info.param.name; });
}
