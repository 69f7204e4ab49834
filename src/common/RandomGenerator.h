// RandomGenerator: the xoroshiro128+ generator behind every random decision of the game.
#pragma once

#include <bit>
#include <cstdint>
#include <ctime>

class RandomGenerator
{
public:
	// Seeded from the clock: s0 is the time in seconds as a sign-extended 32-bit value, s1 is 614.
	RandomGenerator() :
		s0(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(std::time(nullptr))))),
		s1(614)
	{
	}

	// An exact state, for reproducible tests and benchmarks; an all-zero state only ever yields 0.
	constexpr RandomGenerator(uint64_t state0, uint64_t state1) : s0(state0), s1(state1)
	{
	}

	// The generator of the simulation and the element files. Each thread gets its own, built on its
	// first call, so a thumbnail rendered on a task thread never races the main thread's draws; take
	// the reference on the thread that draws from it.
	static RandomGenerator &Instance()
	{
		thread_local RandomGenerator instance;
		return instance;
	}

	// Seeding with 0 gives the all-zero state.
	constexpr void Seed(int32_t seed)
	{
		s0 = static_cast<uint32_t>(seed);
		s1 = static_cast<uint32_t>(seed);
	}

	constexpr uint64_t Next64()
	{
		uint64_t output = s0 + s1;
		uint64_t mixed = s1 ^ s0;
		s0 = std::rotl(s0, 55) ^ mixed ^ (mixed << 14);
		s1 = std::rotl(mixed, 36);
		return output;
	}

	constexpr uint32_t Next32()
	{
		return static_cast<uint32_t>(Next64());
	}

	// 0 to 0x7FFFFFFF; signed so that callers' arithmetic with negative offsets stays signed.
	constexpr int32_t operator()()
	{
		return static_cast<int32_t>(Next32() & 0x7FFFFFFFu);
	}

	// Both bounds included; unsigned arithmetic so that negative bounds work. A span of all 2^32
	// values (whose count wraps to 0) takes the low word whole instead of dividing by zero.
	// Always inline: the element code draws from small constant ranges, which the compiler folds once inlined.
	[[gnu::always_inline]] constexpr int32_t Between(int32_t low, int32_t high)
	{
		uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
		uint32_t offset = span ? Next32() % span : Next32();
		return static_cast<int32_t>(static_cast<uint32_t>(low) + offset);
	}

	// True with chance numerator in denominator; a negative numerator draws nothing. A denominator
	// of 0 counts as one the numerator reaches, so the draw is true.
	constexpr bool Chance(int32_t numerator, uint32_t denominator)
	{
		if (numerator < 0)
		{
			return false;
		}
		uint64_t value = Next64();
		if (denominator == 0)
		{
			return true;
		}
		return value % denominator < static_cast<uint32_t>(numerator);
	}

	// In [0, 1]: the 128 highest low words round up to 2^32 and give exactly 1.
	constexpr float Uniform01()
	{
		return static_cast<float>(Next32()) * 0x1p-32f;
	}

	constexpr bool operator==(const RandomGenerator &other) const = default;

private:
	uint64_t s0;
	uint64_t s1;
};
