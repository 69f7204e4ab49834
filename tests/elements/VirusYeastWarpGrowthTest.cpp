// Elements that multiply or move matter around, run for hundreds of frames: they never need more than the particle
// slots, the free list and the element counts stay exact every frame, and no frame after the first allocates.
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../simulation/SimulationScenes.h"
#include "../simulation/SimulationTestSupport.h"
#include "HeapAllocationCount.h"
#include "simulation/AirModel.h"

namespace
{
// Free slots up to lastParticleIndex are on the free list, once each, which then runs on into the ordered chain
// above it; every element's count is its number of particles. The one exception: the map rebuild that starts a
// frame links free slots in index order and so drops from the list the slots its life rules killed before it met
// the first free one; the next rebuild finds them again. Slots that may be killed so are marked before each frame.
// Builds a message only on failure.
class SlotCheck
{
public:
	void MarkLifeKills(const Simulation& sim)
	{
		stamp++;
		for (int slot = 0; slot <= sim.lastParticleIndex; slot++)
		{
			int t = sim.parts[slot].type;
			if (t && (sim.elements[t].Properties & (PROP_LIFE_KILL | PROP_LIFE_KILL_DEC)))
			{
				killable[slot] = stamp;
			}
		}
	}

	std::string operator()(const Simulation& sim)
	{
		int last = sim.lastParticleIndex;
		if (last < 0 || last >= MAX_PARTICLES)
		{
			return "lastParticleIndex " + std::to_string(last) + " outside the slots";
		}
		int i = sim.firstFreeParticle;
		for (; i != -1 && i <= last; i = sim.parts[i].life)
		{
			if (sim.parts[i].type || onList[i] == stamp)
			{
				return "slot " + std::to_string(i) + " is wrongly on the free list";
			}
			onList[i] = stamp;
		}
		if (i != (last == MAX_PARTICLES - 1 ? -1 : last + 1))
		{
			return "the free list leaves the used slots at " + std::to_string(i);
		}
		std::fill(counts.begin(), counts.end(), 0);
		for (int slot = 0; slot <= last; slot++)
		{
			int t = sim.parts[slot].type;
			counts[t]++;
			if (!t && onList[slot] != stamp && killable[slot] != stamp)
			{
				return "free slot " + std::to_string(slot) + " is missing from the free list";
			}
		}
		for (int t = 1; t < PT_NUM; t++)
		{
			if (sim.elementCount[t] != counts[t])
			{
				return "element " + std::to_string(t) + " counted " + std::to_string(sim.elementCount[t]) + " for " +
					std::to_string(counts[t]);
			}
		}
		return "";
	}

private:
	std::vector<int> onList = std::vector<int>(MAX_PARTICLES, 0);
	std::vector<int> killable = std::vector<int>(MAX_PARTICLES, 0);
	std::vector<int> counts = std::vector<int>(PT_NUM, 0);
	int stamp = 0;
};

struct GrowthCase
{
	const char* name;
	std::function<void(Simulation&)> build;
	int frames;
	std::function<int(const Simulation&)> grown;  // what must have multiplied
	int least;                                    // the count it must have reached by the end
};

void PrintTo(const GrowthCase& c, std::ostream* os)
{
	*os << c.name;
}

class SpreadingGrowth : public testing::TestWithParam<GrowthCase>
{
};

TEST_P(SpreadingGrowth, StaysWithinTheSlotsAndAllocatesNothing)
{
	const GrowthCase& c = GetParam();
	auto sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	sim->SetEdgeMode(1);
	c.build(*sim);
	SlotCheck check;
	size_t allocations = 0;
	for (int frame = 0; frame < c.frames; frame++)
	{
		check.MarkLifeKills(*sim);
		size_t before = test::HeapAllocationCount();
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
		if (frame > 0)
		{
			allocations += test::HeapAllocationCount() - before;
		}
		std::string error = check(*sim);
		ASSERT_EQ(error, "") << "frame " << frame;
	}
	EXPECT_EQ(allocations, 0u) << "after the warm-up frame";
	EXPECT_GE(c.grown(*sim), c.least);
	std::printf("%s: %d particles, %d of the growing kind after %d frames\n", c.name, sim->particleCount,
		c.grown(*sim), c.frames);
}

int CountViruses(const Simulation& sim)
{
	return sim.elementCount[PT_VIRS] + sim.elementCount[PT_VRSS] + sim.elementCount[PT_VRSG];
}

int CountYeast(const Simulation& sim)
{
	return sim.elementCount[PT_YEST];
}

int CountWarp(const Simulation& sim)
{
	return sim.elementCount[PT_WARP];
}

// Sand edge to edge, with virus started in twenty places.
void VirusThroughAFullField(Simulation& sim)
{
	scene::FillField(sim, PT_SAND);
	for (int k = 0; k < 20; k++)
	{
		int x = 20 + 29 * k;
		int y = 20 + 17 * k;
		int i = PmapIndex(sim.pmap[y][x]);
		sim.ChangePartType(i, x, y, PT_VIRS);
		sim.parts[i].pavg1 = 250.0f;
	}
}

// Warm air all round, and a block of warm yeast.
void WarmYeast(Simulation& sim)
{
	sim.aheatEnable = 1;
	sim.air->ambientAirTemp = 310.0f;
	sim.air->SetAmbientHeatAll();
	for (int x = 200; x < 240; x++)
	{
		for (int y = 300; y < 340; y++)
		{
			int i = sim.CreatePartSimple(x, y, PT_YEST);
			sim.parts[i].temp = 310.0f;
		}
	}
}

// A cloud of warp gas, some of it hot, in a field half full of sand.
void WarpAmongSand(Simulation& sim)
{
	scene::FillRect(sim, PT_SAND, scene::FIELD_FIRST, 190, scene::FIELD_LAST_X, scene::FIELD_LAST_Y);
	for (int x = 200; x < 400; x++)
	{
		for (int y = 150; y < 230; y++)
		{
			int i = sim.pmap[y][x] ? PmapIndex(sim.pmap[y][x]) : sim.CreatePartSimple(x, y, PT_WARP);
			sim.ChangePartType(i, x, y, PT_WARP);
			sim.parts[i].tmp2 = (x + y) % 5 ? 0 : 6000;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Scenes, SpreadingGrowth,
	testing::Values(GrowthCase{ "VirusThroughAFullField", &VirusThroughAFullField, 200, &CountViruses, 2000 },
		GrowthCase{ "WarmYeast", &WarmYeast, 300, &CountYeast, 3200 },
		GrowthCase{ "WarpAmongSand", &WarpAmongSand, 300, &CountWarp, 1 }),
	[](const testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

TEST(SpreadingGrowth, HeapAllocationsAreCounted)
{
	size_t before = test::HeapAllocationCount();
	std::vector<int> allocated(1000, 1);
	EXPECT_GT(test::HeapAllocationCount(), before);
	EXPECT_EQ(allocated[999], 1);
}
}
