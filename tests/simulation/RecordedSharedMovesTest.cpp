// A cloud of thunder, which passes through itself, driven by gusts of air through walls of most kinds beside the
// few elements that leave it whole, ends in the particles recorded before the shared moves were tuned for speed:
// out over open edges, at walled ones and across loop edges, from a seed.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "SimulationScenes.h"

namespace
{
constexpr int32_t SCENE_SEED = 5309;
constexpr int EMPTY = 0;
constexpr int EDGE_VOID = 0;
constexpr int EDGE_SOLID = 1;
constexpr int EDGE_LOOP = 2;
constexpr int SCENE_FRAMES = 30;
constexpr int CLOUD_RIGHT = 200;
constexpr int CLOUD_BOTTOM = 150;
constexpr float GUST = 5.0f;

// The cloud reaches the top left corner of the field, so that its thunder meets the edges; a cell in six is walled.
void BuildThunderCloud(Simulation& sim, int edgeMode)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator cloud(SCENE_SEED, 29);
	sim.SetEdgeMode(edgeMode);
	const std::vector<int> walls{WL_WALL, WL_GAS, WL_EWALL, WL_FAN, WL_STRM, WL_EHOLE, WL_EHOLE, WL_DTECT, WL_AIR,
		WL_NOAIR, WL_ENRGY, WL_CNDTW, WL_POWDR, WL_LIQD};
	for (int cy = 1; cy <= CLOUD_BOTTOM / CELL; cy++)
	{
		for (int cx = 1; cx <= CLOUD_RIGHT / CELL; cx++)
		{
			if (cloud.Chance(1, 6))
			{
				sim.wallMap[cy][cx] = uint8_t(walls[size_t(cloud.Between(0, int(walls.size()) - 1))]);
			}
			sim.velocityXMap[cy][cx] = cloud.Uniform01() * 2.0f * GUST - GUST;
			sim.velocityYMap[cy][cx] = cloud.Uniform01() * 2.0f * GUST - GUST;
			sim.pressureMap[cy][cx] = float(cloud.Between(-20, 20));
		}
	}
	// Mostly thunder, which passes through itself, beside the few elements that leave it whole.
	const std::vector<int> kinds{PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_THDR, PT_DMND,
		PT_CLNE, PT_FIRE, EMPTY, EMPTY, EMPTY, EMPTY};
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
			particle.vx = cloud.Uniform01() * 8.0f - 4.0f;
			particle.vy = cloud.Uniform01() * 8.0f - 4.0f;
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
	BuildThunderCloud(*sim, c.edgeMode);
	EXPECT_GT(sim->elementCount[PT_THDR], 10000);
	scene::StepFrames(*sim, SCENE_FRAMES);
	EXPECT_GT(CountOf(*sim, PT_THDR), 1000) << "the cloud is still there to move";
	EXPECT_EQ(scene::HashParticles(*sim), c.hash) << std::hex << "got " << scene::HashParticles(*sim);
}

INSTANTIATE_TEST_SUITE_P(Edges, RecordedSharedMoves,
	testing::Values(ThunderScene{EDGE_VOID, 0xd6597022cb4286dbull}, ThunderScene{EDGE_SOLID, 0xeab5b64aeea54f46ull},
		ThunderScene{EDGE_LOOP, 0xe6fccdf51d79c880ull}));
}
