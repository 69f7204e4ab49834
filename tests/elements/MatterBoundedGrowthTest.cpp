// Elements that make new particles of their own, run for hundreds of frames in a walled box: the particle array never
// overflows, the free list and the element counts stay exact every frame, no frame after the first allocates, and the
// units that mercury and heavy water keep in their particles are conserved.
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "../simulation/SimulationScenes.h"
#include "../simulation/SimulationTestSupport.h"
#include "HeapAllocationCount.h"

namespace
{
constexpr int FRAMES = 300;
// The first frames after the walls go up may allocate once for the gravity mask of the new walls.
constexpr int WARM_UP_FRAMES = 2;
// The box's inside, in cells; walls take the ring of cells around it.
constexpr int BOX_LEFT_CELL = 20;
constexpr int BOX_TOP_CELL = 20;
constexpr int BOX_CELLS = 12;

struct GrowthScene
{
	const char* name;
	std::function<void(Simulation&)> build;
	int unitsElement;                  // 0 when nothing is conserved
	int32_t Particle::*units = nullptr;  // the field that holds a particle's units beyond its own one
};

int InsideLeft()
{
	return BOX_LEFT_CELL * CELL;
}

int InsideRight()
{
	return (BOX_LEFT_CELL + BOX_CELLS) * CELL - 1;
}

int InsideBottom()
{
	return (BOX_TOP_CELL + BOX_CELLS) * CELL - 1;
}

void BuildBox(Simulation& sim)
{
	int last = BOX_CELLS + 1;
	scene::WallRect(sim, WL_WALL, BOX_LEFT_CELL - 1, BOX_TOP_CELL - 1, BOX_LEFT_CELL + last - 1, BOX_TOP_CELL - 1);
	scene::WallRect(sim, WL_WALL, BOX_LEFT_CELL - 1, BOX_TOP_CELL + BOX_CELLS, BOX_LEFT_CELL + last - 1,
		BOX_TOP_CELL + BOX_CELLS);
	scene::WallRect(sim, WL_WALL, BOX_LEFT_CELL - 1, BOX_TOP_CELL, BOX_LEFT_CELL - 1, BOX_TOP_CELL + BOX_CELLS - 1);
	scene::WallRect(sim, WL_WALL, BOX_LEFT_CELL + BOX_CELLS, BOX_TOP_CELL, BOX_LEFT_CELL + BOX_CELLS,
		BOX_TOP_CELL + BOX_CELLS - 1);
}

// A lower part of the box filled with element t at the temperature given, each particle holding `held` units.
void Pour(Simulation& sim, int t, float temperature, int32_t Particle::*units, int held, int rows)
{
	for (int y = InsideBottom() - rows + 1; y <= InsideBottom(); y++)
	{
		for (int x = InsideLeft(); x <= InsideRight(); x++)
		{
			int i = sim.CreatePartSimple(x, y, t);
			if (i >= 0)
			{
				sim.parts[i].temp = temperature;
				sim.parts[i].*units = held;
			}
		}
	}
}

const GrowthScene SCENES[] = {
	{ "PlantInWater",
		[](Simulation& sim) {
			Pour(sim, PT_WATR, 293.15f, &Particle::tmp, 0, 40);
			for (int x = InsideLeft(); x <= InsideRight(); x += 6)
			{
				int i = sim.CreatePartSimple(x, InsideBottom() - 20, PT_PLNT);
				if (i < 0)
				{
					sim.KillPart(PmapIndex(sim.pmap[InsideBottom() - 20][x]));
					sim.CreatePartSimple(x, InsideBottom() - 20, PT_PLNT);
				}
			}
		},
		0 },
	{ "MercuryAt9999Kelvin",
		[](Simulation& sim) { Pour(sim, PT_MERC, 9999.0f, &Particle::tmp, 10, 6); }, PT_MERC, &Particle::tmp },
	{ "HotHeavyWater",
		[](Simulation& sim) { Pour(sim, PT_DEUT, 2000.0f, &Particle::life, 10, 6); }, PT_DEUT, &Particle::life },
};

class BoundedGrowth : public testing::TestWithParam<GrowthScene>
{
protected:
	// Walks the free list: every slot on it is free, none twice, and together with the live ones they are all
	// the slots.
	void ExpectExactBookkeeping(const Simulation& sim)
	{
		visited.assign(MAX_PARTICLES, 0);
		int freeSlots = 0;
		for (int i = sim.firstFreeParticle; i != -1; i = sim.parts[i].life)
		{
			ASSERT_GE(i, 0);
			ASSERT_LT(i, MAX_PARTICLES);
			ASSERT_EQ(sim.parts[i].type, 0) << "slot " << i << " on the free list";
			ASSERT_FALSE(visited[i]) << "slot " << i << " twice on the free list";
			visited[i] = 1;
			freeSlots++;
		}
		counted.assign(PT_NUM, 0);
		int live = 0;
		for (int i = 0; i < MAX_PARTICLES; i++)
		{
			if (sim.parts[i].type)
			{
				live++;
				counted[sim.parts[i].type]++;
			}
		}
		ASSERT_EQ(live + freeSlots, MAX_PARTICLES);
		for (int t = 1; t < PT_NUM; t++)
		{
			ASSERT_EQ(sim.elementCount[t], counted[t]) << "element " << t;
		}
	}

	int64_t Units(const Simulation& sim, int t, int32_t Particle::*units) const
	{
		int64_t total = 0;
		for (int i = 0; i <= sim.lastParticleIndex; i++)
		{
			if (sim.parts[i].type == t)
			{
				total += 1 + sim.parts[i].*units;
			}
		}
		return total;
	}

	std::vector<uint8_t> visited;
	std::vector<int> counted;
};

TEST_P(BoundedGrowth, StaysWithinTheArrayKeepsItsBooksAndConservesUnits)
{
	const GrowthScene& growth = GetParam();
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(31);
	BuildBox(*sim);
	growth.build(*sim);
	int startCount = 0;
	for (int t = 1; t < PT_NUM; t++)
	{
		startCount += sim->elementCount[t];
	}
	int64_t units = growth.unitsElement ? Units(*sim, growth.unitsElement, growth.units) : 0;
	visited.reserve(MAX_PARTICLES);
	counted.reserve(PT_NUM);
	size_t allocationsAfterWarmUp = 0;
	for (int frame = 0; frame < FRAMES; frame++)
	{
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
		if (frame < WARM_UP_FRAMES)
		{
			allocationsAfterWarmUp = test::HeapAllocationCount();
		}
		else
		{
			ASSERT_EQ(test::HeapAllocationCount(), allocationsAfterWarmUp) << "frame " << frame << " allocated";
		}
		ASSERT_LE(sim->lastParticleIndex, MAX_PARTICLES - 1);
		ASSERT_NO_FATAL_FAILURE(ExpectExactBookkeeping(*sim)) << "after frame " << frame;
		if (growth.unitsElement)
		{
			ASSERT_EQ(Units(*sim, growth.unitsElement, growth.units), units) << "after frame " << frame;
		}
	}
	int endCount = 0;
	for (int t = 1; t < PT_NUM; t++)
	{
		endCount += sim->elementCount[t];
	}
	int boxPixels = BOX_CELLS * CELL * BOX_CELLS * CELL;
	EXPECT_LE(endCount, boxPixels);
	if (growth.unitsElement)
	{
		EXPECT_GT(sim->elementCount[growth.unitsElement], startCount) << "the hot liquid spreads out";
	}
	else
	{
		EXPECT_GT(sim->elementCount[PT_PLNT], 7) << "the plants drink and grow";
	}
}

INSTANTIATE_TEST_SUITE_P(Scenes, BoundedGrowth, testing::ValuesIn(SCENES),
	[](const testing::TestParamInfo<GrowthScene>& info) { return std::string(info.param.name); });
}
