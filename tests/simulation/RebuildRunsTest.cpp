// Tests of the map rebuild where runs of particles that only enter the position map meet the rest: pixel edges,
// far-off positions, and the life rules, free list and counts on either side of such a run.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
// Test-only element numbers, above the defined elements.
constexpr int PLAIN = 300;
constexpr int DECAYING = 301;
constexpr int GLOWING = 302;

int NonEmptyPixels(const uint32_t (*map)[XRES])
{
	int count = 0;
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			count += map[y][x] != 0;
		}
	}
	return count;
}

struct PixelCase
{
	const char* name;
	float x, y;
	bool inside;
	int pixelX, pixelY;
};

class RebuildPixels : public testing::TestWithParam<PixelCase>
{
protected:
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// The particle under test follows another in the same run; positions round by adding a half and truncating.
TEST_P(RebuildPixels, EnterTheRoundedPixelOrStayOut)
{
	const PixelCase& c = GetParam();
	test::DefineElement(*sim, PLAIN, TYPE_PART);
	test::PutParticle(*sim, 0, PLAIN, 300.0f, 200.0f);
	test::PutParticle(*sim, 1, PLAIN, c.x, c.y);

	sim->RecalcParticleMaps(false);

	EXPECT_EQ(sim->pmap[200][300], PmapEntry(0, PLAIN));
	EXPECT_EQ(NonEmptyPixels(sim->pmap.get()), c.inside ? 2 : 1);
	if (c.inside)
	{
		EXPECT_EQ(sim->pmap[c.pixelY][c.pixelX], PmapEntry(1, PLAIN));
		EXPECT_EQ(sim->stackCount[c.pixelY][c.pixelX], 1);
	}
	EXPECT_EQ(sim->particleCount, 2);
	EXPECT_EQ(sim->lastParticleIndex, 1);
	EXPECT_EQ(sim->firstFreeParticle, 2);
}

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Rebuild, RebuildPixels,
	testing::Values(PixelCase{"Origin", 0.0f, 0.0f, true, 0, 0},
		PixelCase{"HalfBelowZeroRoundsToZero", -0.5f, -0.5f, true, 0, 0},
		PixelCase{"TruncatesTowardZero", -0.9f, 3.0f, true, 0, 3},
		PixelCase{"LeftOfTheField", -1.5f, 3.0f, false, 0, 0},
		PixelCase{"LastPixel", 611.49f, 383.49f, true, 611, 383},
		PixelCase{"RightOfTheField", 611.5f, 10.0f, false, 0, 0},
		PixelCase{"BelowTheField", 10.0f, 383.5f, false, 0, 0},
		PixelCase{"BeyondIntegerRange", 3.0e9f, 10.0f, false, 0, 0},
		PixelCase{"FarBelowIntegerRange", 10.0f, -3.0e9f, false, 0, 0},
		PixelCase{"FarBeyond", 1.0e20f, 1.0e20f, false, 0, 0},
		PixelCase{"NotANumber", NOT_A_NUMBER, 10.0f, false, 0, 0},
		PixelCase{"Infinite", 10.0f, INFINITE, false, 0, 0}),
	[](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

struct FrameCase
{
	const char* name;
	bool paused;
	bool recount;
	int decayedLife;
	int plainCount;
	int decayingCount;
};

class RebuildAroundRuns : public testing::TestWithParam<FrameCase>
{
protected:
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// Slots: 0 plain, 1 decaying without life, 2 decaying with life, 3 plain on 2's pixel, 4 free, 5 plain outside the
// field, 6 a pixel-yielding FILT on 0's pixel, 7 free.
TEST_P(RebuildAroundRuns, KeepTheOrderOfMapsFreeListAndCounts)
{
	const FrameCase& c = GetParam();
	test::DefineElement(*sim, PLAIN, TYPE_PART);
	test::DefineElement(*sim, DECAYING, TYPE_LIQUID | PROP_LIFE_DEC);
	test::DefineElement(*sim, PT_FILT, TYPE_SOLID);
	test::PutParticle(*sim, 0, PLAIN, 10.0f, 10.0f);
	test::PutParticle(*sim, 1, DECAYING, 11.0f, 10.0f).life = 0;
	test::PutParticle(*sim, 2, DECAYING, 12.0f, 10.0f).life = 2;
	test::PutParticle(*sim, 3, PLAIN, 12.0f, 10.0f);
	test::PutParticle(*sim, 5, PLAIN, -5.0f, 10.0f);
	test::PutParticle(*sim, 6, PT_FILT, 10.0f, 10.0f);
	sim->lastParticleIndex = 7;
	sim->paused = c.paused;
	sim->elementRecount = c.recount;

	sim->BeginFrame();

	EXPECT_EQ(sim->pmap[10][10], PmapEntry(0, PLAIN));
	EXPECT_EQ(sim->pmap[10][11], PmapEntry(1, DECAYING));
	EXPECT_EQ(sim->pmap[10][12], PmapEntry(3, PLAIN));
	EXPECT_EQ(NonEmptyPixels(sim->pmap.get()), 3);
	EXPECT_EQ(NonEmptyPixels(sim->photons.get()), 0);
	EXPECT_EQ(sim->stackCount[10][10], 2);
	EXPECT_EQ(sim->stackCount[10][11], 1);
	EXPECT_EQ(sim->stackCount[10][12], 2);
	EXPECT_EQ(sim->parts[1].life, 0);
	EXPECT_EQ(sim->parts[2].life, c.decayedLife);
	EXPECT_EQ(sim->firstFreeParticle, 4);
	EXPECT_EQ(sim->parts[4].life, 7);
	EXPECT_EQ(sim->parts[7].life, 8);
	EXPECT_EQ(sim->lastParticleIndex, 6);
	EXPECT_EQ(sim->particleCount, 6);
	EXPECT_EQ(sim->elementCount[PLAIN], c.plainCount);
	EXPECT_EQ(sim->elementCount[DECAYING], c.decayingCount);
}

INSTANTIATE_TEST_SUITE_P(Rebuild, RebuildAroundRuns,
	testing::Values(FrameCase{"Running", false, false, 1, 0, 0},
		FrameCase{"RunningRecount", false, true, 1, 3, 2},
		FrameCase{"Paused", true, false, 2, 0, 0},
		FrameCase{"PausedRecountWaits", true, true, 2, 0, 0}),
	[](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Photons left anywhere in the map by the last frame are gone after the rebuild, and energy particles come back.
TEST(RebuildEnergyMap, ClearsLeftEntriesAndEntersEnergyParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	test::DefineElement(*sim, GLOWING, TYPE_ENERGY);
	for (int pixel : {0, 1, 15, 16, 4095, XRES * YRES - 1})
	{
		sim->photons[pixel / XRES][pixel % XRES] = PmapEntry(9, GLOWING);
	}
	test::PutParticle(*sim, 0, GLOWING, 40.0f, 30.0f);

	sim->RecalcParticleMaps(false);

	EXPECT_EQ(NonEmptyPixels(sim->photons.get()), 1);
	EXPECT_EQ(sim->photons[30][40], PmapEntry(0, GLOWING));
	EXPECT_EQ(NonEmptyPixels(sim->pmap.get()), 0);
}
}
