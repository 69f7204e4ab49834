// Clouds of gases, driven by gusts of air through walls of most kinds, among solids, powders, liquids
// and energy particles, end in the particles recorded before the moves of gases were tuned for speed: at the
// walled edges of a field and across loop edges, each from a seed.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "SimulationScenes.h"

namespace
{
constexpr int32_t SCENE_SEED = 8642;
constexpr int EMPTY = 0;
constexpr int EDGE_SOLID = 1;
constexpr int EDGE_LOOP = 2;
constexpr int CLOUD_RIGHT = 180;
constexpr int CLOUD_BOTTOM = 130;
constexpr float GUST = 4.5f;

struct GasScene
{
	int edgeMode;
	int frames;
	uint64_t hash;
};

// The cloud reaches the top left corner of the field, so that its gases meet the edges; a cell in five is walled.
void BuildGasCloud(Simulation& sim, int edgeMode)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator cloud(SCENE_SEED, 17);
	sim.SetEdgeMode(edgeMode);
	const std::vector<int> walls{WL_WALL, WL_GAS, WL_LIQD, WL_POWDR, WL_EWALL, WL_FAN, WL_STRM, WL_EHOLE, WL_DTECT,
		WL_AIR, WL_NOAIR, WL_ENRGY, WL_CNDTW};
	for (int cy = 1; cy <= CLOUD_BOTTOM / CELL; cy++)
	{
		for (int cx = 1; cx <= CLOUD_RIGHT / CELL; cx++)
		{
			if (cloud.Chance(1, 5))
			{
				sim.wallMap[cy][cx] = uint8_t(walls[size_t(cloud.Between(0, int(walls.size()) - 1))]);
			}
			sim.velocityXMap[cy][cx] = cloud.Uniform01() * 2.0f * GUST - GUST;
			sim.velocityYMap[cy][cx] = cloud.Uniform01() * 2.0f * GUST - GUST;
			sim.pressureMap[cy][cx] = float(cloud.Between(-20, 20));
		}
	}
	const std::vector<int> kinds{PT_WARP, PT_WARP, PT_WARP, PT_O2, PT_O2, PT_O2, PT_BIZRG, PT_BIZRG, PT_CAUS, PT_CAUS,
		PT_FOG, PT_FOG, PT_WTRV, PT_WTRV, PT_CO2, PT_CO2, PT_H2, PT_H2, PT_GAS, PT_GAS, PT_DMND, PT_GLAS, PT_WOOD, PT_DUST,
		PT_WATR, PT_PHOT, PT_NEUT, PT_CLNE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY};
	for (int y = scene::FIELD_FIRST; y <= CLOUD_BOTTOM; y++)
	{
		for (int x = scene::FIELD_FIRST; x <= CLOUD_RIGHT; x++)
		{
			int kind = kinds[size_t(cloud.Between(0, int(kinds.size()) - 1))];
			if (kind == EMPTY)
			{
				continue;
			}
			int i = sim.CreatePart(-1, x, y, kind);
			if (i < 0)
			{
				continue;
			}
			Particle& particle = sim.parts[i];
			particle.vx = cloud.Uniform01() * 6.0f - 3.0f;
			particle.vy = cloud.Uniform01() * 6.0f - 3.0f;
		}
	}
}

int CountOf(const Simulation& sim, int t)
{
	int n = 0;
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		n += sim.parts[i].type == t;
	}
	return n;
}

class RecordedGasMoves : public testing::TestWithParam<GasScene>
{
};

TEST_P(RecordedGasMoves, CloudEndsInTheRecordedParticles)
{
	const GasScene& c = GetParam();
	auto sim = std::make_unique<Simulation>();
	BuildGasCloud(*sim, c.edgeMode);
	EXPECT_GT(sim->elementCount[PT_WARP], 1500);
	EXPECT_GT(sim->elementCount[PT_O2], 1500);
	scene::StepFrames(*sim, c.frames);
	EXPECT_GT(CountOf(*sim, PT_O2), 500) << "the cloud is still there to move";
	EXPECT_EQ(scene::HashParticles(*sim), c.hash) << std::hex << "got " << scene::HashParticles(*sim);
}

INSTANTIATE_TEST_SUITE_P(Edges, RecordedGasMoves,
	testing::Values(GasScene{EDGE_SOLID, 40, 0x5abe8ada099deb14ull}, GasScene{EDGE_LOOP, 40, 0xb7a4a65bf0586881ull}));
}
