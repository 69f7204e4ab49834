// Tests of the xoroshiro128+ generator, its derived draws and its two process-wide instances.
#include "common/GlobalRandom.h"
#include "common/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <thread>

namespace
{
// Expected values computed by an independent script from the published step of xoroshiro128+
// (rotations 55 and 36, shift 14) and the draw formulas.
constexpr uint64_t TableState0 = 0x0123456789ABCDEFull;
constexpr uint64_t TableState1 = 0xFEDCBA9876543210ull;

// One generator output and what each kind of draw must make of that same output.
struct StepCase
{
	uint64_t next64;
	int32_t positive31;
	int32_t betweenMinus20And20;
	bool chanceOneInThree;
	float uniform;
};

// Row 2 has a low word divisible by 3 while the whole output is not: Chance must use all 64 bits.
constexpr StepCase StepCases[] = {
	{ 0xFFFFFFFFFFFFFFFFull, 0x7FFFFFFF, 16, true, 1.0f },
	{ 0xF78091A2B3C4EA18ull, 0x33C4EA18, 3, false, 0.7022234201431274f },
	{ 0xA2C55B7BE0125D67ull, 0x60125D67, 1, true, 0.8752802014350891f },
	{ 0x7C6D01F000FA97B9ull, 0x00FA97B9, -16, false, 0.00382374064065516f },
	{ 0x92DE53F80EA0D16Dull, 0x0EA0D16D, -6, true, 0.057141389697790146f },
	{ 0x3EEE34887FAB24AFull, 0x7FAB24AF, 8, false, 0.4987051784992218f },
	{ 0xA4EEC20E400C85F2ull, 0x400C85F2, 4, false, 0.2501910924911499f },
	{ 0xDFC7C77A77B77ABEull, 0x77B77ABE, -13, false, 0.4676434099674225f },
};

// A state whose next output is exactly the given value.
RandomGenerator OutputtingNext(uint64_t output)
{
	// The output is the sum of the two state words, so a zero second word leaves the first as the
	// output.
	return RandomGenerator(output, 0);
}

// The clock may tick between the caller's two readings, so every second from one to the other is
// tried. The whole state is compared, so this works only before the first draw.
bool SeededFromClock(const RandomGenerator &generator, time_t before, time_t after)
{
	for (time_t now = before; now <= after; now++)
	{
		// The time is cut to 32 bits and sign-extended into the first word, and the second word is
		// always 614; Seed fills the state differently.
		if (generator == RandomGenerator(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(now))), 614))
		{
			return true;
		}
	}
	return false;
}
}

TEST(RandomGeneratorTest, OneStepFollowsTheDefinition)
{
	RandomGenerator generator(1, 2);
	// The output is the sum of the words as they stood before the step, 1 + 2.
	EXPECT_EQ(generator.Next64(), 3u);
	// rotl(1, 55) ^ 3 ^ (3 << 14) and rotl(3, 36).
	EXPECT_EQ(generator, RandomGenerator(0x008000000000C003ull, 0x0000003000000000ull));
}

TEST(RandomGeneratorTest, DrawsTakeTheirBitsFromOneStep)
{
	// All six start from one state, so on each row every kind of draw works on the same 64-bit
	// output.
	RandomGenerator next64(TableState0, TableState1);
	RandomGenerator positive31 = next64;
	RandomGenerator next32 = next64;
	RandomGenerator between = next64;
	RandomGenerator chance = next64;
	RandomGenerator uniform = next64;
	for (const StepCase &step : StepCases)
	{
		SCOPED_TRACE(step.next64);
		EXPECT_EQ(next64.Next64(), step.next64);
		// The low word without its top bit: in row 2, 0xB3C4EA18 becomes 0x33C4EA18.
		EXPECT_EQ(positive31(), step.positive31);
		EXPECT_EQ(next32.Next32(), static_cast<uint32_t>(step.next64));
		// The low word is reduced modulo the 41 possible values: in row 1, 0xFFFFFFFF leaves 36,
		// and -20 + 36 is 16.
		EXPECT_EQ(between.Between(-20, 20), step.betweenMinus20And20);
		EXPECT_EQ(chance.Chance(1, 3), step.chanceOneInThree);
		EXPECT_EQ(uniform.Uniform01(), step.uniform);
	}
	// Every draw advanced its generator by exactly one step each time.
	RandomGenerator after(0xE7A81FE72C0A3B56ull, 0x63042B81FC7A6706ull);
	for (const RandomGenerator &generator : { next64, positive31, next32, between, chance, uniform })
	{
		EXPECT_EQ(generator, after);
	}
}

// A negative seed is not sign-extended: -1 gives 0x00000000FFFFFFFF in both words. The unequal
// starting words show that both are replaced.
TEST(RandomGeneratorTest, SeedZeroExtendsIntoBothWords)
{
	struct SeedCase
	{
		int32_t seed;
		uint64_t word;
	};
	for (SeedCase seedCase : { SeedCase{ 7, 7 }, SeedCase{ -1, 0xFFFFFFFFull }, SeedCase{ INT32_MIN, 0x80000000ull } })
	{
		RandomGenerator generator(123, 456);
		generator.Seed(seedCase.seed);
		EXPECT_EQ(generator, RandomGenerator(seedCase.word, seedCase.word)) << seedCase.seed;
	}
}

TEST(RandomGeneratorTest, SeedSevenGivesAFixedSequence)
{
	// The first output is 7 + 7 = 0xE. Equal words cancel in the step's exclusive or, leaving 7
	// rotated by 55 and 0, so the second output is 7 << 55 = 0x0380000000000000.
	constexpr uint64_t expected[] = { 0xE, 0x0380000000000000ull, 0x0381C00038000000ull,
		0xF3800EE0701C0003ull, 0xF1C1CF1FA801AE03ull, 0x0390FC774FD5DC57ull };
	RandomGenerator generator(1, 1);
	generator.Seed(7);
	for (uint64_t value : expected)
	{
		EXPECT_EQ(generator.Next64(), value);
	}
}

// Sums, shifts, rotations and exclusive ors of zero words are zero, so the generator can never
// leave this state.
TEST(RandomGeneratorTest, SeedZeroOnlyEverGivesZero)
{
	RandomGenerator generator(5, 5);
	generator.Seed(0);
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(generator.Next64(), 0u);
		EXPECT_EQ(generator(), 0);
		EXPECT_EQ(generator.Uniform01(), 0.0f);
	}
}

TEST(RandomGeneratorTest, OperatorNeverSetsTheTopBit)
{
	RandomGenerator generator = OutputtingNext(0xFFFFFFFFull);
	RandomGenerator copy = generator;
	EXPECT_EQ(generator(), 0x7FFFFFFF);
	EXPECT_EQ(copy.Next32(), 0xFFFFFFFFu);
}

// A range of one value still uses up a step, so the draws that follow do not depend on how wide
// the range was.
TEST(RandomGeneratorTest, BetweenEqualBoundsStillSteps)
{
	RandomGenerator generator(TableState0, TableState1);
	RandomGenerator stepped = generator;
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(generator.Between(5, 5), 5);
		stepped.Next64();
		EXPECT_EQ(generator, stepped);
	}
}

TEST(RandomGeneratorTest, BetweenCoversBothBoundsAndNothingElse)
{
	RandomGenerator generator(TableState0, TableState1);
	// One flag for each value from -20 to 20, stored at value + 20; the assertions in the loop
	// keep that index within the array.
	bool seen[41] = {};
	for (int i = 0; i < 4000; i++)
	{
		int32_t value = generator.Between(-20, 20);
		ASSERT_GE(value, -20);
		ASSERT_LE(value, 20);
		seen[value + 20] = true;
	}
	for (bool valueSeen : seen)
	{
		EXPECT_TRUE(valueSeen);
	}
}

TEST(RandomGeneratorTest, BetweenTheWholeRangeTakesTheLowWord)
{
	// The range holds 2^32 values, a count that wraps to 0 in 32 bits and cannot serve as a
	// divisor. The low word, 5 here, is the offset from the lower bound, and the high bits are
	// ignored.
	RandomGenerator generator = OutputtingNext(0x1234500000005ull);
	EXPECT_EQ(generator.Between(INT32_MIN, INT32_MAX), INT32_MIN + 5);
}

// A negative numerator answers false without a step; the other cases take one step each, even
// where the answer is certain. A numerator not below the denominator gives true, and so does 0 in
// 0.
TEST(RandomGeneratorTest, ChanceEdges)
{
	struct ChanceCase
	{
		int32_t numerator;
		uint32_t denominator;
		bool result;
		bool steps;
	};
	constexpr ChanceCase cases[] = {
		{ 0, 10, false, true },
		{ -1, 10, false, false },
		{ INT32_MIN, 1, false, false },
		{ 10, 10, true, true },
		{ 11, 10, true, true },
		{ 1, 1, true, true },
		{ 0, 0, true, true },
	};
	for (const ChanceCase &chanceCase : cases)
	{
		SCOPED_TRACE(testing::Message() << chanceCase.numerator << " in " << chanceCase.denominator);
		RandomGenerator generator(TableState0, TableState1);
		for (int i = 0; i < 8; i++)
		{
			// Copied before the draw, then stepped by hand if the case says so, to check the
			// generator's state as well as the answer.
			RandomGenerator expected = generator;
			if (chanceCase.steps)
			{
				expected.Next64();
			}
			EXPECT_EQ(generator.Chance(chanceCase.numerator, chanceCase.denominator), chanceCase.result);
			EXPECT_EQ(generator, expected);
		}
	}
}

TEST(RandomGeneratorTest, UniformRoundsTheLowWordToFloat)
{
	struct UniformCase
	{
		uint64_t output;
		float value;
	};
	// Near the top a float holds only multiples of 256. 0xFFFFFF80 lies halfway between 0xFFFFFF00
	// and 2^32 and rounds to the even one, 2^32, so the result can be exactly 1. 0xFFFFFF7F rounds
	// down and stays below it. The first row shows that the high word is ignored.
	constexpr UniformCase cases[] = {
		{ 0x0000000100000000ull, 0.0f },
		{ 0xFFFFFF80ull, 1.0f },
		{ 0xFFFFFFFFull, 1.0f },
		{ 0xFFFFFF7Full, 0x0.FFFFFFp0f },
		{ 0x80000000ull, 0.5f },
		{ 1, 0x1p-32f },
	};
	for (const UniformCase &uniformCase : cases)
	{
		RandomGenerator generator = OutputtingNext(uniformCase.output);
		EXPECT_EQ(generator.Uniform01(), uniformCase.value) << std::hex << uniformCase.output;
	}
}

TEST(RandomGeneratorTest, DefaultConstructionSeedsFromTheClock)
{
	time_t before = std::time(nullptr);
	RandomGenerator generator;
	time_t after = std::time(nullptr);
	EXPECT_TRUE(SeededFromClock(generator, before, after));
}

// Run on a fresh thread, so that the instances are built there and explicit seeding does not
// disturb the main thread's generators.
TEST(RandomGeneratorTest, ProcessWideInstancesAreBuiltFromTheClockAndSeedable)
{
	// The two clock readings enclose this thread's first use of both generators, which is when
	// they are seeded.
	std::thread worker([] {
		time_t before = std::time(nullptr);
		RandomGenerator &instance = RandomGenerator::Instance();
		RandomGenerator &global = GlobalRandom;
		time_t after = std::time(nullptr);
		EXPECT_TRUE(SeededFromClock(instance, before, after));
		EXPECT_TRUE(SeededFromClock(global, before, after));
		EXPECT_EQ(&RandomGenerator::Instance(), &instance);
		EXPECT_NE(&global, &instance);

		instance.Seed(7);
		global.Seed(7);
		EXPECT_EQ(RandomGenerator::Instance().Next64(), 14u);
		EXPECT_EQ(RandomGenerator::Instance().Next64(), 0x0380000000000000ull);
		// Instance has been drawn from twice by now, yet this generator still gives its first
		// value, 7 + 7: the two sequences are independent.
		EXPECT_EQ(GlobalRandom.Next64(), 14u);
	});
	worker.join();
}

TEST(RandomGeneratorTest, EachThreadDrawsFromItsOwnInstances)
{
	RandomGenerator *mainInstance = &RandomGenerator::Instance();
	RandomGenerator *mainGlobal = &GlobalRandom;
	RandomGenerator *workerInstance = nullptr;
	RandomGenerator *workerGlobal = nullptr;
	std::thread worker([&] {
		workerInstance = &RandomGenerator::Instance();
		workerGlobal = &GlobalRandom;
	});
	// The join makes the worker's writes visible here. Its generators have ended with the thread,
	// so the two pointers may only be compared, not followed.
	worker.join();
	EXPECT_NE(mainInstance, workerInstance);
	EXPECT_NE(mainGlobal, workerGlobal);
}
