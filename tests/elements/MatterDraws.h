// Generators for the element tests whose draws must come out a given way: small seeds give states whose first
// outputs are related, and some sequences of outcomes never follow from any of them, so these states are mixed.
#pragma once

#include <cstdint>
#include <functional>

#include "common/RandomGenerator.h"

namespace test::matter
{
// SplitMix64's finaliser: neighbouring inputs give unrelated words.
inline uint64_t Mixed(uint64_t value)
{
	value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
	value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
	return value ^ (value >> 31);
}

// The first state made from k = 1, 2, ... whose generator satisfies the draws the predicate makes.
inline RandomGenerator GeneratorWhere(const std::function<bool(RandomGenerator&)>& draws)
{
	for (uint64_t k = 1;; k++)
	{
		RandomGenerator candidate(Mixed(2 * k), Mixed(2 * k + 1));
		RandomGenerator trial = candidate;
		if (draws(trial))
		{
			return candidate;
		}
	}
}

// Makes the generator of element code this state and returns a copy that replays its draws.
inline RandomGenerator InstallWhere(const std::function<bool(RandomGenerator&)>& draws)
{
	RandomGenerator::Instance() = GeneratorWhere(draws);
	return RandomGenerator::Instance();
}
}
