// The transport and mechanism elements draw the same numbers in the same order: a seeded field of all of them
// run twice ends in the same particles and the same portal store.
#include <cstring>

#include <gtest/gtest.h>

#include "../simulation/SimulationScenes.h"
#include "TransportScene.h"

namespace
{
constexpr int FRAMES = 300;

std::unique_ptr<Simulation> RunScene()
{
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	auto sim = std::make_unique<Simulation>();
	transport::Build(*sim);
	for (int frame = 0; frame < FRAMES; frame++)
	{
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
	}
	return sim;
}

TEST(TransportDeterminism, TheSceneRunsTheSameTwice)
{
	std::unique_ptr<Simulation> first = RunScene();
	std::unique_ptr<Simulation> second = RunScene();
	EXPECT_EQ(scene::HashParticles(*first), scene::HashParticles(*second));
	EXPECT_EQ(std::memcmp(&first->portalParticles[0][0][0], &second->portalParticles[0][0][0],
				  sizeof(Particle) * CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS),
		0);
	EXPECT_GT(first->elementCount[PT_TRON], 1) << "the snake left a trail";
	EXPECT_GT(first->elementCount[PT_BRCK], 0) << "the pipes walled themselves in";
	int throughPortal = 0;
	for (int i = 0; i <= first->lastParticleIndex; i++)
	{
		const Particle& particle = first->parts[i];
		throughPortal += particle.type == PT_SAND && particle.x > 340.0f && particle.x < 360.0f;
	}
	EXPECT_GT(throughPortal, 0) << "sand came out of the exit";
}
}
