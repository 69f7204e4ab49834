// Seeded random creation, removal and type change, checking the free list, the maps and the counts after each step.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "common/RandomGenerator.h"
#include "simulation/WallType.h"

namespace
{
// Every random pixel falls in this 40 by 40 square of 1600 pixels, so the creations often meet
// taken pixels and the walls that SetUp() puts inside it.
constexpr int REGION_LEFT = 100;
constexpr int REGION_TOP = 100;
constexpr int REGION_SIZE = 40;
constexpr int STEPS = 12000;
// The sweep over all pixels and slots is costly, so it runs at steps 0, 2000, 4000 and so on, and
// once more after the last step.
constexpr int FULL_CHECK_INTERVAL = 2000;
// With more live particles than this, Step() draws only from operations 0 to 3, none of which
// creates anything, so the square thins out again.
constexpr int CROWDED = 800;

// One element of each kind: powder, liquid, energy and solid. PT_PHOT is the one that belongs in
// the photons map.
const int CHURNED_ELEMENTS[] = {PT_DUST, PT_WATR, PT_PHOT, PT_METL};
// The last two entries must remove the particle: 0 is no element, and PT_OIL is disabled in
// SetUp().
const int CHANGE_TARGETS[] = {PT_DUST, PT_WATR, PT_PHOT, PT_METL, 0, PT_OIL};

class ParticleChurn : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_DUST, TYPE_PART, 85);
		test::DefineElement(*sim, PT_WATR, TYPE_LIQUID, 30);
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_METL, TYPE_SOLID | PROP_CONDUCTS, 100);
		test::DefineElement(*sim, PT_OIL, TYPE_LIQUID, 20).Enabled = 0;
		sim->prettyVuzidos = 1;
		// wallMap is indexed by cell, row first, hence the division by CELL.
		sim->wallMap[(REGION_TOP + 8) / CELL][(REGION_LEFT + 8) / CELL] = WL_WALL;
		sim->wallMap[(REGION_TOP + 20) / CELL][(REGION_LEFT + 20) / CELL] = WL_EHOLE;
		RandomGenerator::Instance().Seed(7);
		// Steps count from 0, so -1 is a stamp that no step uses and all slots start unvisited.
		visitedStamp.assign(MAX_PARTICLES, -1);
	}

	// Draws from 0 to bound - 1, both included, so bound must be at least 1.
	int Pick(int bound)
	{
		return std::uniform_int_distribution<int>(0, bound - 1)(random);
	}

	template<size_t Size>
	int PickOf(const int (&list)[Size])
	{
		return list[Pick(int(Size))];
	}

	// Tries up to eight random slots among the used ones and gives -1 when all of them are free.
	// Callers then skip the operation, so a nearly empty array costs a few idle steps rather than
	// a long search.
	int PickLive()
	{
		for (int attempt = 0; attempt < 8; attempt++)
		{
			int i = Pick(sim->lastParticleIndex + 1);
			if (sim->parts[i].type)
			{
				return i;
			}
		}
		return -1;
	}

	// Relies on the free count stored by the last CheckFreeListAndCounts(), so it is exact only
	// until the next change to the particles. With lastParticleIndex 9 and 3 free slots below it,
	// 10 - 3 = 7 are live.
	int LiveCount() const
	{
		return sim->lastParticleIndex + 1 - freeBelowLast;
	}

	void CheckCreated(int i, int x, int y, int t)
	{
		// A refusal is a normal outcome, because the pixel may be taken or walled.
		if (i < 0)
		{
			return;
		}
		ASSERT_EQ(sim->parts[i].type, t);
		ASSERT_EQ(sim->parts[i].x, float(x));
		ASSERT_EQ(sim->parts[i].y, float(y));
	}

	void Step()
	{
		int x = REGION_LEFT + Pick(REGION_SIZE);
		int y = REGION_TOP + Pick(REGION_SIZE);
		// LiveCount() is read before the step changes anything, while the stored free count still
		// holds. Of ten operations, 6 to 9 fall to the default branch, so four in ten try to
		// create.
		int operation = Pick(LiveCount() > CROWDED ? 4 : 10);
		switch (operation)
		{
		case 0:
		case 1:
		{
			int i = PickLive();
			if (i >= 0)
			{
				sim->KillPart(i);
				ASSERT_EQ(sim->parts[i].type, 0);
				// The free list works as a stack: the slot freed last is handed out first.
				ASSERT_EQ(sim->firstFreeParticle, i);
			}
			break;
		}
		case 2:
			sim->DeletePartAt(x, y);
			break;
		case 3:
		{
			int i = PickLive();
			if (i >= 0)
			{
				int t = PickOf(CHANGE_TARGETS);
				// The pixel comes from the particle's own record, since the map entry to be
				// changed is the one where it stands, not the random x, y of this step.
				bool removed = sim->ChangePartType(i, PixelOf(sim->parts[i].x), PixelOf(sim->parts[i].y), t);
				ASSERT_EQ(removed, t == 0 || t == PT_OIL);
				ASSERT_EQ(sim->parts[i].type, removed ? 0 : t);
			}
			break;
		}
		case 4:
		{
			int i = PickLive();
			if (i >= 0)
			{
				int t = PickOf(CHURNED_ELEMENTS);
				// A mode of 0 or more names a slot to convert in place. The result must be that
				// slot even when the target pixel is taken or walled.
				ASSERT_EQ(sim->CreatePart(i, x, y, t), i);
				CheckCreated(i, x, y, t);
			}
			break;
		}
		case 5:
			// Unlike PickLive(), this may hit a free slot. Linking it a second time would show up
			// in the next check as a slot on the list twice.
			sim->KillPart(Pick(sim->lastParticleIndex + 1));
			break;
		default:
		{
			// One of the modes -1, -2 and -3, which take a slot from the free list.
			int mode = -1 - Pick(3);
			int t = PickOf(CHURNED_ELEMENTS);
			CheckCreated(sim->CreatePart(mode, x, y, t), x, y, t);
			break;
		}
		}
	}

	// Free slots up to lastParticleIndex are all on the list, once each, and the list then runs on into the
	// ordered chain above lastParticleIndex. The checks build a message only on failure, to stay fast.
	std::string CheckFreeListAndCounts(int step)
	{
		int last = sim->lastParticleIndex;
		int freeOnList = 0;
		int i = sim->firstFreeParticle;
		while (i != -1 && i <= last)
		{
			if (sim->parts[i].type)
			{
				return "occupied slot " + std::to_string(i) + " is on the free list";
			}
			// Comparing with the step number spares clearing the array before each check. It also
			// ends the walk if the list loops back on itself.
			if (visitedStamp[i] == step)
			{
				return "slot " + std::to_string(i) + " is on the free list twice";
			}
			visitedStamp[i] = step;
			freeOnList++;
			// A free slot keeps the index of the next free slot in life.
			i = sim->parts[i].life;
		}
		// With lastParticleIndex 41 the walk must leave at slot 42; with the whole array in use
		// there is no slot above, so it must end at -1.
		if (i != (last == MAX_PARTICLES - 1 ? -1 : last + 1))
		{
			return "the free list leaves the used slots at " + std::to_string(i);
		}

		int freeSlots = 0;
		std::fill(std::begin(counts), std::end(counts), 0);
		for (int slot = 0; slot <= last; slot++)
		{
			int type = sim->parts[slot].type;
			freeSlots += type == 0;
			counts[type]++;
		}
		// The walk has counted free slots only, each once, so equal numbers prove that none is
		// left off the list.
		if (freeOnList != freeSlots)
		{
			return std::to_string(freeSlots - freeOnList) + " free slots are missing from the free list";
		}
		freeBelowLast = freeSlots;
		// Starts at 1 because type 0 marks a free slot and is no element to count.
		for (int t = 1; t < PT_NUM; t++)
		{
			if (sim->elementCount[t] != counts[t])
			{
				return "element " + std::to_string(t) + " counted " + std::to_string(sim->elementCount[t]) +
					" for " + std::to_string(counts[t]) + " particles";
			}
		}
		return "";
	}

	// A map entry names a live particle of its type standing on the entry's pixel, in the map of its kind.
	bool EntryConsistent(uint32_t entry, int x, int y, bool energyMap) const
	{
		// The check runs from map to particle only. A particle stacked under another has no entry
		// of its own, so a missing entry is no error.
		if (!entry)
		{
			return true;
		}
		int i = PmapIndex(entry);
		const Particle& particle = sim->parts[i];
		return i <= sim->lastParticleIndex && particle.type != 0 && PmapType(entry) == particle.type &&
			PixelOf(particle.x) == x && PixelOf(particle.y) == y &&
			bool(sim->elements[particle.type].Properties & TYPE_ENERGY) == energyMap;
	}

	std::string CheckMaps(int left, int top, int width, int height) const
	{
		for (int y = top; y < top + height; y++)
		{
			for (int x = left; x < left + width; x++)
			{
				for (bool energyMap : {false, true})
				{
					uint32_t entry = energyMap ? sim->photons[y][x] : sim->pmap[y][x];
					if (!EntryConsistent(entry, x, y, energyMap))
					{
						return (energyMap ? "photons" : "pmap") + std::string(" at ") + std::to_string(x) + "," +
							std::to_string(y) + " names slot " + std::to_string(PmapIndex(entry)) + " wrongly";
					}
				}
			}
		}
		return "";
	}

	std::string CheckWholeField() const
	{
		std::string error = CheckMaps(0, 0, XRES, YRES);
		// Stops one short of the last slot, whose link must be -1 and is tested on its own below.
		// Once an error is found, the loop ends and keeps that first message.
		for (int i = sim->lastParticleIndex + 1; error.empty() && i < MAX_PARTICLES - 1; i++)
		{
			if (sim->parts[i].type || sim->parts[i].life != i + 1)
			{
				error = "slot " + std::to_string(i) + " above the used slots is not chained in order";
			}
		}
		if (error.empty() && sim->parts[MAX_PARTICLES - 1].life != -1)
		{
			error = "the last slot does not end the free list";
		}
		return error;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	// A generator apart from the simulation's own, so the choice of operations does not depend on
	// how many numbers the simulation draws.
	std::mt19937 random{20240607};
	// For each slot, the last step whose check met it on the free list.
	std::vector<int> visitedStamp;
	int counts[PT_NUM] = {};
	int freeBelowLast = 0;
};

TEST_F(ParticleChurn, FreeListMapsAndCountsStayConsistent)
{
	for (int step = 0; step < STEPS; step++)
	{
		// An ASSERT inside Step() leaves only Step(), so this wrapper is what stops the test at
		// the failing step.
		ASSERT_NO_FATAL_FAILURE(Step()) << "step " << step;
		ASSERT_EQ(CheckFreeListAndCounts(step), "") << "step " << step;
		ASSERT_EQ(CheckMaps(REGION_LEFT, REGION_TOP, REGION_SIZE, REGION_SIZE), "") << "step " << step;
		if (step % FULL_CHECK_INTERVAL == 0)
		{
			ASSERT_EQ(CheckWholeField(), "") << "step " << step;
		}
	}
	ASSERT_EQ(CheckWholeField(), "");
	EXPECT_GT(LiveCount(), 0);
	EXPECT_GT(sim->lastParticleIndex, 100) << "the churn should have spread over many slots";
}
}
