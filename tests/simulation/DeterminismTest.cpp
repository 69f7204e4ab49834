// Determinism of the frame step: the canned mixed scene run twice from the same seed ends in the same particles.
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"

namespace
{
TEST(Determinism, MixedSceneRunsTheSameTwice)
{
	std::unique_ptr<Simulation> first = test::MakeSimulation();
	scene::RunMixedScene(*first, 0);
	uint64_t initial = scene::HashParticles(*first);
	first = test::MakeSimulation();

	scene::RunMixedScene(*first);
	RandomGenerator afterFirst = RandomGenerator::Instance();
	std::unique_ptr<Simulation> second = test::MakeSimulation();
	scene::RunMixedScene(*second);

	uint64_t hash = scene::HashParticles(*first);
	EXPECT_EQ(hash, scene::HashParticles(*second));
	EXPECT_EQ(RandomGenerator::Instance(), afterFirst);
	EXPECT_NE(hash, initial) << "the scene must change over the frames";
	EXPECT_GT(first->elementCount[PT_DUST], 0);
	EXPECT_GT(first->elementCount[PT_WATR], 0);
	EXPECT_EQ(std::memcmp(&first->pressureMap[0][0], &second->pressureMap[0][0], sizeof(float) * XCELLS * YCELLS), 0);
	// Compared by hand with the benchmark's figure from the Release build.
	std::printf("mixed scene hash after %d frames: %016llx\n", scene::MIXED_FRAMES, (unsigned long long)hash);
}
}
