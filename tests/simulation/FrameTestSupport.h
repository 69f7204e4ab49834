// Helpers of the frame-step tests: particles written straight into slots, the game screen's tick, seeds for
// wanted draws, and the reset of the process-wide script modes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "SimulationTestSupport.h"
#include "common/RandomGenerator.h"
#include "simulation/ElementScripts.h"

namespace test
{
// Writes a particle of element t into slot i at (x, y) without any check and raises lastParticleIndex; the
// caller rebuilds the maps and the free list (RecalcParticleMaps) before running anything.
inline Particle& PutParticle(Simulation& sim, int i, int t, float x, float y)
{
	Particle& particle = sim.parts[i];
	particle = sim.elements[t].DefaultProperties;
	particle.type = t;
	particle.x = x;
	particle.y = y;
	sim.lastParticleIndex = std::max(sim.lastParticleIndex, i);
	return particle;
}

// What the game screen does once per drawn frame.
inline void Tick(Simulation& sim)
{
	sim.BeginFrame();
	if (!sim.paused || sim.framerender)
	{
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
	}
}

inline bool SameParticles(const Simulation& a, const Simulation& b)
{
	return std::memcmp(a.parts.get(), b.parts.get(), sizeof(Particle) * MAX_PARTICLES) == 0;
}

inline int CountElement(const Simulation& sim, int t)
{
	int count = 0;
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		count += sim.parts[i].type == t;
	}
	return count;
}

// The first seed from 1 up for which the draws come out as the predicate wants; the predicate gets a
// generator seeded as RandomGenerator::Instance() will be.
template<typename Draws>
int32_t SeedMatching(Draws draws)
{
	for (int32_t seed = 1;; seed++)
	{
		RandomGenerator random(0, 0);
		random.Seed(seed);
		if (draws(random))
		{
			return seed;
		}
	}
}

// Seeds the simulation's generator and returns a copy that replays its draws.
inline RandomGenerator SeedAndReplay(int32_t seed)
{
	RandomGenerator::Instance().Seed(seed);
	return RandomGenerator::Instance();
}

// The script modes and trampoline are process-wide; tests that set them put them back.
inline void ResetElementScripts()
{
	std::fill(std::begin(ElementScripts::updateModes), std::end(ElementScripts::updateModes), SCRIPT_UPDATE_NONE);
	ElementScripts::update = nullptr;
}
}
