// Tests of the FILT wavelength filter's twelve modes and of the band it takes from its temperature.
#include <gtest/gtest.h>

#include "common/RandomGenerator.h"
#include "simulation/Particle.h"
#include "simulation/elements/FILT.h"

namespace
{
// k = (temp - 273) * 0.025: 353 K gives k = 2, so the temperature band is 0x1F << 2 = 0x7C.
constexpr float K2 = 353.0f;
constexpr uint64_t SECOND_WORD = 0x9E3779B97F4A7C15u;

Particle Filter(int mode, int ctype, float temp)
{
	Particle filter{};
	filter.tmp = mode;
	filter.ctype = ctype;
	filter.temp = temp;
	return filter;
}

TEST(FilterWavelengths, EveryModeOnItsOwnSet)
{
	struct Case
	{
		const char* name;
		int mode;
		int ctype;
		float temp;
		int in;
		int expected;
	};
	const Case cases[] = {
		{"set: the temperature band", 0, 0, K2, 0x3, 0x7C},
		{"set: the ctype", 0, 0xF0, K2, 0x3, 0xF0},
		{"set: a ctype without wavelengths counts as none", 0, 0x40000000, K2, 0x3, 0x7C},
		{"and", 1, 0xF0, K2, 0x3C, 0x30},
		{"or", 2, 0xF0, K2, 0x3C, 0xFC},
		{"subtract", 3, 0xF0, K2, 0x3C, 0x0C},
		{"red shift by k", 4, 0, K2, 0x3, 0xC},
		{"red shift keeps 30 bits", 4, 0, K2, 0x30000001, 0x4},
		{"red shift by at least 1", 4, 0, 273.0f, 0x3, 0x6},
		{"red shift count modulo 32", 4, 0, 9999.0f, 0x1, 1 << (243 % 32)},
		{"blue shift by k", 5, 0, K2, 0xC, 0x3},
		{"blue shift by at least 1", 5, 0, 0.0f, 0x6, 0x3},
		{"no effect", 6, 0xF0, K2, 0x7FFFFFFF, 0x7FFFFFFF},
		{"xor", 7, 0xF0, K2, 0x3C, 0xCC},
		{"not", 8, 0xF0, K2, 0x0FFFFFFF, 0x30000000},
		{"multiply by the lowest own bit", 10, 0xF0, K2, 0x3, 0x30},
		{"multiply keeps 30 bits", 10, 0x4, K2, 0x20000001, 0x4},
		{"divide by the lowest own bit", 11, 0xF0, K2, 0x35, 0x3},
		{"unknown mode: the own set", 12, 0xF0, K2, 0x3, 0xF0},
		{"negative mode: the own set", -1, 0, K2, 0x3, 0x7C},
		{"band clamped at the top", 0, 0, 9999.0f, 0, 0x1F << 25},
		{"band clamped at the bottom", 0, 0, 0.0f, 0, 0x1F},
	};
	for (const Case& c : cases)
	{
		Particle filter = Filter(c.mode, c.ctype, c.temp);
		EXPECT_EQ(Element_FILT::transformWavelengths(filter, c.in), c.expected) << c.name;
	}
}

// Each of the three low bytes moves by its own draw from -2..2, the lowest byte first.
TEST(FilterWavelengths, ScatterJittersTheThreeLowBytes)
{
	Particle filter = Filter(9, 0, K2);
	for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
	{
		RandomGenerator::Instance() = RandomGenerator(seed, SECOND_WORD);
		RandomGenerator replay = RandomGenerator::Instance();
		int offsets[3];
		for (int& offset : offsets)
		{
			offset = replay.Between(-2, 2);
		}
		int in = 0x12808001;
		uint32_t expected = 0x12000000u | uint32_t(0x01 + offsets[0]) | (uint32_t(0x80 + offsets[1]) << 8) |
			(uint32_t(0x80 + offsets[2]) << 16);
		EXPECT_EQ(uint32_t(Element_FILT::transformWavelengths(filter, in)), expected) << "seed " << seed;
		EXPECT_EQ(RandomGenerator::Instance(), replay) << "three draws";
	}
}

// A byte below 0 is ORed in as a negative number and sets every bit above it.
TEST(FilterWavelengths, ScatterBelowZeroSpillsIntoTheHigherBits)
{
	Particle filter = Filter(9, 0, K2);
	uint64_t seed = 1;
	while (RandomGenerator(seed, SECOND_WORD).Between(-2, 2) >= 0)
	{
		seed++;
	}
	RandomGenerator::Instance() = RandomGenerator(seed, SECOND_WORD);
	int result = Element_FILT::transformWavelengths(filter, 0);
	EXPECT_EQ(uint32_t(result) & 0xFFFFFF00u, 0xFFFFFF00u);
}
}
