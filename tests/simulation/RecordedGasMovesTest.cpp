// Clouds of gases, driven by gusts of air through walls of most kinds, among solids, powders, liquids
// and energy particles, end in the particles recorded before the moves of gases were tuned for speed: at the
// walled edges of a field and across loop edges, each from a seed.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "SimulationScenes.h"

namespace
{
constexpr int EMPTY = 0;
constexpr int EDGE_SOLID = 1;
constexpr int EDGE_LOOP = 2;

struct GasScene
{
	int edgeMode;
	int frames;
	uint64_t hash;
};

// Gases among solids, powders, liquids and energy particles; a cell in five is walled.
const scene::Cloud GAS_CLOUD{
	.seed = 8642,
	.stream = 17,
	.right = 180,
	.bottom = 130,
	.walls = {WL_WALL, WL_GAS, WL_LIQD, WL_POWDR, WL_EWALL, WL_FAN, WL_STRM, WL_EHOLE, WL_DTECT, WL_AIR, WL_NOAIR,
		WL_ENRGY, WL_CNDTW},
	.wallOneIn = 5,
	.gust = 4.5f,
	.kinds = {PT_WARP, PT_WARP, PT_WARP, PT_O2, PT_O2, PT_O2, PT_BIZRG, PT_BIZRG, PT_CAUS, PT_CAUS, PT_FOG, PT_FOG,
		PT_WTRV, PT_WTRV, PT_CO2, PT_CO2, PT_H2, PT_H2, PT_GAS, PT_GAS, PT_DMND, PT_GLAS, PT_WOOD, PT_DUST, PT_WATR,
		PT_PHOT, PT_NEUT, PT_CLNE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY},
	.speed = 3.0f,
};

class RecordedGasMoves : public testing::TestWithParam<GasScene>
{
};

TEST_P(RecordedGasMoves, CloudEndsInTheRecordedParticles)
{
	const GasScene& c = GetParam();
	auto sim = std::make_unique<Simulation>();
	scene::BuildCloud(*sim, c.edgeMode, GAS_CLOUD);
	EXPECT_GT(sim->elementCount[PT_WARP], 1500);
	EXPECT_GT(sim->elementCount[PT_O2], 1500);
	scene::StepFrames(*sim, c.frames);
	EXPECT_GT(scene::CountOf(*sim, PT_O2), 500) << "the cloud is still there to move";
	EXPECT_EQ(scene::HashParticles(*sim), c.hash) << std::hex << "got " << scene::HashParticles(*sim);
}

INSTANTIATE_TEST_SUITE_P(Edges, RecordedGasMoves,
	testing::Values(GasScene{EDGE_SOLID, 40, 0x5abe8ada099deb14ull}, GasScene{EDGE_LOOP, 40, 0xb7a4a65bf0586881ull}));
}
