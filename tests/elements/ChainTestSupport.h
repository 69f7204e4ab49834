// Helpers of the chain tests: frames run one by one with the particle table checked after each.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../simulation/SimulationTestSupport.h"
#include "HeapAllocationCount.h"

namespace test::chain
{
inline void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

// Empty when the free list holds free slots below lastParticleIndex once each, runs on into the ordered chain
// above it, and the element counts match the particles; otherwise what is wrong. A slot that the life rules free
// during the map rebuild before the rebuild has met a free slot is off the list until the next rebuild, which
// links it again: such slots go into offList, and one off the list after two frames in a row is a leak.
inline std::string CheckParticleTable(const Simulation& sim, std::vector<int>& offList)
{
	std::vector<int> previouslyOff = std::move(offList);
	offList.clear();
	int last = sim.lastParticleIndex;
	std::vector<bool> listed(size_t(last) + 1, false);
	int freeOnList = 0;
	int i = sim.firstFreeParticle;
	while (i != -1 && i <= last)
	{
		if (sim.parts[i].type || listed[size_t(i)])
		{
			return "slot " + std::to_string(i) + " is wrongly on the free list";
		}
		listed[size_t(i)] = true;
		freeOnList++;
		i = sim.parts[i].life;
	}
	if (i != (last == MAX_PARTICLES - 1 ? -1 : last + 1))
	{
		return "the free list leaves the used slots at " + std::to_string(i);
	}
	std::vector<int> counts(PT_NUM, 0);
	for (int slot = 0; slot <= last; slot++)
	{
		int t = sim.parts[slot].type;
		counts[size_t(t)]++;
		if (t || listed[size_t(slot)])
		{
			continue;
		}
		if (std::find(previouslyOff.begin(), previouslyOff.end(), slot) != previouslyOff.end())
		{
			return "free slot " + std::to_string(slot) + " stayed off the free list";
		}
		offList.push_back(slot);
	}
	for (int t = 1; t < PT_NUM; t++)
	{
		if (sim.elementCount[t] != counts[size_t(t)])
		{
			return "element " + std::to_string(t) + " counted " + std::to_string(sim.elementCount[t]) + " for " +
				std::to_string(counts[size_t(t)]);
		}
	}
	return "";
}

inline int LiveParticles(const Simulation& sim)
{
	int live = 0;
	for (int slot = 0; slot <= sim.lastParticleIndex; slot++)
	{
		live += sim.parts[slot].type != 0;
	}
	return live;
}

// Runs frames until done() holds, at most maxFrames; after the first (warm-up) frame none may allocate, and the
// table must be whole after every frame. Returns the frames run, or -1 when done() never held.
template<typename Done>
int RunChain(Simulation& sim, int maxFrames, Done done)
{
	std::vector<int> offList;
	offList.reserve(MAX_PARTICLES);
	for (int frame = 1; frame <= maxFrames; frame++)
	{
		HeapAllocationCounter allocations;
		StepFrame(sim);
		if (frame > 1)
		{
			EXPECT_EQ(allocations.Count(), 0) << "frame " << frame;
		}
		std::string error = CheckParticleTable(sim, offList);
		EXPECT_EQ(error, "") << "frame " << frame;
		if (!error.empty())
		{
			return -1;
		}
		if (done())
		{
			return frame;
		}
	}
	return -1;
}
}
