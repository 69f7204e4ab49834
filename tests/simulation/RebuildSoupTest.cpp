// The map rebuild over random soups of runs of one element, mixed runs, stacked particles, free slots, particles
// off the field and energy particles, compared with the rebuild done the long way: one particle after another, by
// the rules of each map, the stacking counts, the life countdown and the free list.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
// Test-only element numbers, above the defined elements.
constexpr int PLAIN = 300;
constexpr int OTHER_PLAIN = 301;
constexpr int DECAYING = 302;
constexpr int GLOWING = 303;
constexpr int FADING = 304;
// Not defined: no enabled record, yet inside the table.
constexpr int UNDEFINED = 450;
constexpr int BEYOND_TABLE = 700;

void DefineSoupElements(Simulation& sim)
{
	test::DefineElement(sim, PLAIN, TYPE_PART);
	test::DefineElement(sim, OTHER_PLAIN, TYPE_LIQUID);
	test::DefineElement(sim, DECAYING, TYPE_LIQUID | PROP_LIFE_DEC);
	test::DefineElement(sim, GLOWING, TYPE_ENERGY);
	test::DefineElement(sim, FADING, TYPE_ENERGY | PROP_LIFE_DEC);
	test::DefineElement(sim, PT_FILT, TYPE_SOLID);
	test::DefineElement(sim, PT_PLSM, TYPE_GAS);
}

struct SoupCase
{
	const char* name;
	int seed;
	bool lifeUpdate;
	bool recount;
	std::vector<int> types;  // 0 leaves a run of free slots
	int stackedPercent;  // particles put on the pixel of the one before
	int outsidePercent;  // particles put off the field
	int runLength;  // the longest run of one element
	int livingPercent = 75;  // particles with a life of 1 to 3, the others 0
};

const SoupCase SOUP_CASES[] = {
	{"LongRunsOfOneElement", 3, true, false, {PLAIN, PLAIN, PLAIN, OTHER_PLAIN, 0}, 0, 0, 4000},
	{"RunsBrokenOffTheField", 5, true, false, {PLAIN, OTHER_PLAIN, 0}, 0, 2, 300},
	{"StackedRuns", 7, true, false, {PLAIN, OTHER_PLAIN, PT_PLSM, PT_FILT, 0}, 20, 1, 60},
	{"EveryRoleMixed", 11, true, false,
		{PLAIN, OTHER_PLAIN, DECAYING, GLOWING, FADING, PT_FILT, PT_PLSM, 0}, 10, 3, 12},
	{"EveryRoleMixedRecounted", 13, true, true,
		{PLAIN, OTHER_PLAIN, DECAYING, GLOWING, FADING, PT_FILT, PT_PLSM, 0}, 10, 3, 12},
	{"WithoutLifeRules", 17, false, false,
		{PLAIN, OTHER_PLAIN, DECAYING, GLOWING, FADING, PT_FILT, PT_PLSM, UNDEFINED, BEYOND_TABLE, -3, 0}, 10, 3,
		40},
	{"LongRunsOfALiquidWithLife", 19, true, false, {DECAYING, DECAYING, DECAYING, PLAIN, 0}, 2, 1, 4000, 1},
};

void WriteSoupRun(Simulation& sim, RandomGenerator& random, const SoupCase& soupCase, int first, int length,
	int type, int& pixel)
{
	for (int i = first; i < first + length; i++)
	{
		if (!type)
		{
			sim.parts[i] = Particle();
			continue;
		}
		if (random.Between(0, 99) >= soupCase.stackedPercent)
		{
			pixel = (pixel + 1 + (random.Between(0, 99) < 5 ? random.Between(0, 3000) : 0)) % (XRES * YRES);
		}
		Particle& particle = sim.parts[i];
		particle = Particle();
		particle.type = type;
		particle.life = random.Between(0, 99) < soupCase.livingPercent ? random.Between(1, 3) : 0;
		// Anywhere in the pixel, within half a pixel of its centre either way.
		particle.x = float(pixel % XRES) + float(random.Between(-49, 49)) / 100.0f;
		particle.y = float(pixel / XRES) + float(random.Between(-49, 49)) / 100.0f;
		if (random.Between(0, 99) < soupCase.outsidePercent)
		{
			(random.Between(0, 1) ? particle.x : particle.y) = random.Between(0, 1) ? -2.0f : 1000.0f;
		}
	}
}

// The slots up to the returned last one; the maps are left full of stale entries, as no rebuild leaves them.
int BuildSoup(Simulation& sim, const SoupCase& soupCase)
{
	DefineSoupElements(sim);
	RandomGenerator random(uint64_t(soupCase.seed), 5);
	int last = MAX_PARTICLES / 2 + random.Between(0, 1000);
	int pixel = 0;
	for (int first = 0; first <= last;)
	{
		int length = std::min(random.Between(1, soupCase.runLength), last + 1 - first);
		int type = soupCase.types[random.Between(0, int32_t(soupCase.types.size()) - 1)];
		WriteSoupRun(sim, random, soupCase, first, length, type, pixel);
		first += length;
	}
	sim.parts[last].type = PLAIN;
	for (int y = 0; y < YRES; y += 7)
	{
		for (int x = 0; x < XRES; x += 3)
		{
			sim.pmap[y][x] = PmapEntry(1, PLAIN);
			sim.photons[y][x] = PmapEntry(2, GLOWING);
			sim.stackCount[y][x] = 5;
		}
	}
	sim.lastParticleIndex = last;
	sim.elementRecount = soupCase.recount;
	std::fill(std::begin(sim.elementCount), std::end(sim.elementCount), 0);
	return last;
}

struct LongWayRebuild
{
	std::vector<uint32_t> positions = std::vector<uint32_t>(XRES * YRES);
	std::vector<uint32_t> energy = std::vector<uint32_t>(XRES * YRES);
	std::vector<int32_t> stacked = std::vector<int32_t>(XRES * YRES);
	std::vector<int> lives;
	std::vector<int> counts = std::vector<int>(PT_NUM);
	int firstFree = -1;
	int lastIndex = 0;
	int particleCount = 0;
};

// The soups hold no element whose life rules remove a particle when the life rules run.
LongWayRebuild RebuildTheLongWay(const Simulation& sim, int last, bool lifeRules, bool recount)
{
	LongWayRebuild rebuilt;
	int lastFree = -1;
	for (int i = 0; i <= last; i++)
	{
		const Particle& particle = sim.parts[i];
		int t = particle.type;
		rebuilt.lives.push_back(particle.life);
		if (!t)
		{
			(lastFree < 0 ? rebuilt.firstFree : rebuilt.lives[lastFree]) = i;
			lastFree = i;
			continue;
		}
		rebuilt.lastIndex = i;
		rebuilt.particleCount++;
		int x = int(particle.x + 0.5f);
		int y = int(particle.y + 0.5f);
		bool inTable = t > 0 && t < PT_NUM;
		if (x >= 0 && x < XRES && y >= 0 && y < YRES && inTable)
		{
			int pixel = y * XRES + x;
			uint32_t entry = PmapEntry(i, t);
			if (sim.elements[t].Properties & TYPE_ENERGY)
			{
				rebuilt.energy[pixel] = entry;
			}
			else
			{
				if (t != PT_FILT || !rebuilt.positions[pixel])
				{
					rebuilt.positions[pixel] = entry;
				}
				rebuilt.stacked[pixel] += t != PT_PLSM;
			}
		}
		if (lifeRules && (sim.elements[t].Properties & PROP_LIFE_DEC) && particle.life > 0)
		{
			rebuilt.lives[i]--;
		}
		if (lifeRules && recount)
		{
			rebuilt.counts[t]++;
		}
	}
	int after = sim.lastParticleIndex + 1;
	(lastFree < 0 ? rebuilt.firstFree : rebuilt.lives[lastFree]) = after;
	return rebuilt;
}

// The first pixel where a map differs, or -1.
template<typename Entry>
int FirstDifference(const std::vector<Entry>& expected, const Entry (*map)[XRES])
{
	for (int pixel = 0; pixel < XRES * YRES; pixel++)
	{
		if (expected[size_t(pixel)] != map[pixel / XRES][pixel % XRES])
		{
			return pixel;
		}
	}
	return -1;
}

class RebuildSoups : public testing::TestWithParam<SoupCase>
{
protected:
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_P(RebuildSoups, MatchTheLongWay)
{
	const SoupCase& soupCase = GetParam();
	int last = BuildSoup(*sim, soupCase);
	LongWayRebuild expected = RebuildTheLongWay(*sim, last, soupCase.lifeUpdate, soupCase.recount);

	sim->RecalcParticleMaps(soupCase.lifeUpdate);

	EXPECT_EQ(FirstDifference(expected.positions, sim->pmap.get()), -1);
	EXPECT_EQ(FirstDifference(expected.energy, sim->photons.get()), -1);
	EXPECT_EQ(FirstDifference(expected.stacked, sim->stackCount.get()), -1);
	int firstWrongLife = -1;
	for (int i = 0; i <= last && firstWrongLife < 0; i++)
	{
		firstWrongLife = sim->parts[i].life == expected.lives[size_t(i)] ? -1 : i;
	}
	EXPECT_EQ(firstWrongLife, -1);
	EXPECT_EQ(sim->firstFreeParticle, expected.firstFree);
	EXPECT_EQ(sim->lastParticleIndex, expected.lastIndex);
	EXPECT_EQ(sim->particleCount, expected.particleCount);
	for (int t : {PLAIN, OTHER_PLAIN, DECAYING, GLOWING, FADING, int(PT_FILT), int(PT_PLSM)})
	{
		EXPECT_EQ(sim->elementCount[t], expected.counts[size_t(t)]) << t;
	}
}

INSTANTIATE_TEST_SUITE_P(Rebuild, RebuildSoups, testing::ValuesIn(SOUP_CASES),
	[](const testing::TestParamInfo<SoupCase>& info) { return std::string(info.param.name); });
}
