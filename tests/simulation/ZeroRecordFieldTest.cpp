// Tests of the record fields whose zero switches a step of the particle loop off: zero of either sign only.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
// A test-only element number, above the defined elements.
constexpr int PROBE = 301;

// Ends the particle's frame, so that no movement draws follow.
int EndFrame(Simulation*, int, int, int, int, int, Particle*, PositionMapRows)
{
	return 1;
}

// The generator after one pass of the loop over a lone particle whose element has this diffusion.
RandomGenerator AfterOnePass(float diffusion)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	Element& element = test::DefineElement(*sim, PROBE, TYPE_PART);
	element.Update = &EndFrame;
	element.Diffusion = diffusion;
	test::PutParticle(*sim, 0, PROBE, 100.0f, 100.0f);
	sim->RecalcParticleMaps(false);
	RandomGenerator::Instance().Seed(5);
	sim->UpdateParticles(0, MAX_PARTICLES);
	return RandomGenerator::Instance();
}

struct DiffusionCase
{
	const char* name;
	float diffusion;
	bool diffuses;
};

const DiffusionCase DIFFUSION_CASES[] = {
	{"Zero", 0.0f, false},
	{"NegativeZero", -0.0f, false},
	{"SmallestSubnormal", std::numeric_limits<float>::denorm_min(), true},
	{"NegativeSubnormal", -std::numeric_limits<float>::denorm_min(), true},
	{"NotANumber", std::numeric_limits<float>::quiet_NaN(), true},
};

class ZeroDiffusion : public testing::TestWithParam<DiffusionCase>
{
};

// Diffusion draws two uniform numbers, one step each, whenever the factor is not zero.
TEST_P(ZeroDiffusion, DrawsOnlyForANonzeroFactor)
{
	const DiffusionCase& c = GetParam();
	RandomGenerator expected = AfterOnePass(0.0f);
	if (c.diffuses)
	{
		expected.Next64();
		expected.Next64();
	}
	EXPECT_EQ(AfterOnePass(c.diffusion), expected);
}

INSTANTIATE_TEST_SUITE_P(Loop, ZeroDiffusion, testing::ValuesIn(DIFFUSION_CASES),
	[](const testing::TestParamInfo<DiffusionCase>& info) { return std::string(info.param.name); });
}
