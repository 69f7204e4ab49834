// A cloud of thunder, which passes through itself, driven by gusts of air through walls of most kinds beside the
// few elements that leave it whole, ends in the particles recorded before the shared moves were tuned for speed:
// out over open edges, at walled ones and across loop edges, from a seed.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "SimulationScenes.h"

namespace
{
constexpr int EMPTY = 0;
constexpr int EDGE_VOID = 0;
constexpr int EDGE_SOLID = 1;
constexpr int EDGE_LOOP = 2;
constexpr int SCENE_FRAMES = 30;

// Mostly thunder, which passes through itself, beside the few elements that leave it whole; a cell in six is walled.
const scene::Cloud THUNDER_CLOUD{
	.seed = 5309,
	.stream = 29,
	.right = 200,
	.bottom = 150,
	.walls = {WL_WALL, WL_GAS, WL_EWALL, WL_FAN, WL_STRM, WL_EHOLE, WL_EHOLE, WL_DTECT, WL_AIR, WL_NOAIR, WL_ENRGY,
		WL_CNDTW, WL_POWDR, WL_LIQD},
	.wallOneIn = 6,
	.gust = 5.0f,
	.kinds = {PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_DMND, PT_CLNE, PT_FIRE, EMPTY,
		EMPTY, EMPTY, EMPTY},
	.speed = 4.0f,
};

struct ThunderScene
{
	int edgeMode;
	uint64_t hash;
};

class RecordedSharedMoves : public testing::TestWithParam<ThunderScene>
{
};

TEST_P(RecordedSharedMoves, ThunderCloudEndsInTheRecordedParticles)
{
	const ThunderScene& c = GetParam();
	auto sim = std::make_unique<Simulation>();
	scene::BuildCloud(*sim, c.edgeMode, THUNDER_CLOUD);
	EXPECT_GT(sim->elementCount[PT_THDR], 10000);
	scene::StepFrames(*sim, SCENE_FRAMES);
	EXPECT_GT(scene::CountOf(*sim, PT_THDR), 1000) << "the cloud is still there to move";
	EXPECT_EQ(scene::HashParticles(*sim), c.hash) << std::hex << "got " << scene::HashParticles(*sim);
}

INSTANTIATE_TEST_SUITE_P(Edges, RecordedSharedMoves,
	testing::Values(ThunderScene{EDGE_VOID, 0xd6597022cb4286dbull}, ThunderScene{EDGE_SOLID, 0xeab5b64aeea54f46ull},
		ThunderScene{EDGE_LOOP, 0xe6fccdf51d79c880ull}));
}
