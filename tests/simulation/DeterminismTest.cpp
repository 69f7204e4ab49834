// Determinism of the frame step: the canned mixed scene run twice from the same seed ends in the same particles,
// and the canned scenes end in the particles recorded before the frame step was tuned for speed.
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

// The frame step is tuned for speed under one rule: the same draws in the same order and the same results, bit
// for bit. These hashes were recorded from the straightforward frame step; a speed change that alters any of
// them has altered behaviour.
struct RecordedRun
{
	const char* scene;
	int element;  // 0 for the mixed scene, else the element filling the walled field
	int frames;
	uint64_t hash;
	int disabled = 0;  // an element switched off in the simulation's table before the scene is built
};

class RecordedResult : public testing::TestWithParam<RecordedRun>
{
};

TEST_P(RecordedResult, FrameStepEndsInTheRecordedParticles)
{
	const RecordedRun& run = GetParam();
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	if (run.disabled)
	{
		sim->elements[run.disabled].Enabled = 0;
		sim->InitCanMove();
	}
	if (run.element == 0)
	{
		scene::RunMixedScene(*sim, run.frames);
	}
	else
	{
		RandomGenerator::Instance().Seed(scene::MIXED_SEED);
		sim->SetEdgeMode(1);
		scene::FillField(*sim, run.element);
		for (int frame = 0; frame < run.frames; frame++)
		{
			sim->BeginFrame();
			sim->UpdateParticles(0, MAX_PARTICLES);
			sim->EndFrame();
		}
	}
	EXPECT_EQ(scene::HashParticles(*sim), run.hash) << std::hex << "got " << scene::HashParticles(*sim);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RecordedResult,
	// Burnt-out flames leave smoke, and steam condenses into distilled water, which stays now that DSTW exists: both
	// moved the mixed scene's hash. With DSTW switched off the scene ends as it did with smoke alone.
	testing::Values(RecordedRun{"mixed", 0, scene::MIXED_FRAMES, 0x629f727420529c1bull},
		RecordedRun{"mixedWithoutDistilledWater", 0, scene::MIXED_FRAMES, 0x251e4082f4a6a233ull, PT_DSTW},
		RecordedRun{"dust", PT_DUST, 20, 0xf64f1740527bc5b1ull}, RecordedRun{"water", PT_WATR, 20, 0xbd3858dd4eac070bull}),
	[](const testing::TestParamInfo<RecordedRun>& info) { return std::string(info.param.scene); });
}

namespace
{
// The sparked-wire benchmark's field after its warm-up, whose hash the benchmark prints: the electricity elements
// draw and compute the same in the Release build as here.
TEST(Determinism, SparkedWiresEndInTheRecordedParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	scene::RunSparkedWires(*sim);
	int sparks = scene::CountSparks(*sim);
	EXPECT_GT(sparks, 50000) << "about half the metal is a spark";
	EXPECT_LT(sparks, 63000);
	EXPECT_EQ(scene::HashParticles(*sim), 0xe47f7601eb004321ull) << std::hex << "got " << scene::HashParticles(*sim) << std::dec
												  << " with " << sparks << " sparks";
}
}
