// Generators for the element tests whose first draws satisfy a predicate. States spread over all 128 bits:
// small equal seeds make the first draws follow the seed, so some draw patterns never turn up among them.
#pragma once

#include <cstdint>
#include <functional>

#include "common/RandomGenerator.h"

namespace test::random
{
// SplitMix64's output function: neighbouring inputs give unrelated words.
inline uint64_t Mixed(uint64_t z)
{
	z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
	z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
	return z ^ (z >> 31);
}

// Installs as the simulation's generator the first state whose draws satisfy the predicate, and returns a
// copy that replays them.
inline RandomGenerator UseGeneratorWhere(const std::function<bool(RandomGenerator&)>& draws)
{
	for (uint64_t k = 1;; k++)
	{
		RandomGenerator candidate(Mixed(2 * k), Mixed(2 * k + 1));
		RandomGenerator trial = candidate;
		if (draws(trial))
		{
			RandomGenerator::Instance() = candidate;
			return candidate;
		}
	}
}
}
