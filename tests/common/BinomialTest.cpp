// Tests of the binomial helpers of the EMP pulse.
#include "common/Binomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// The first index whose entry lies above u, or the size: what Pick must answer.
uint32_t FirstAbove(const std::vector<float> &cumulative, float u)
{
	uint32_t index = 0;
	while (index < cumulative.size() && !(u < cumulative[index]))
	{
		index++;
	}
	return index;
}

// Probes Pick at every entry and just below it, which pins each entry to the exact float.
void ExpectTable(uint32_t n, float p, const std::vector<float> &cumulative)
{
	BinomialTable table(n, p, static_cast<uint32_t>(cumulative.size()));
	for (float entry : cumulative)
	{
		float below = std::nextafter(entry, 0.0f);
		EXPECT_EQ(table.Pick(entry), FirstAbove(cumulative, entry)) << "at " << entry;
		EXPECT_EQ(table.Pick(below), FirstAbove(cumulative, below)) << "below " << entry;
	}
}
}

TEST(BinomialTest, AtLeastOne)
{
	struct AtLeastOneCase
	{
		int n;
		float p;
		float result;
	};
	constexpr AtLeastOneCase cases[] = {
		{ 0, 0.5f, 0.0f },
		{ 1, 1.0f, 1.0f },
		{ 5, 1.0f, 1.0f },
		{ 2, 0.5f, 0.75f },
		{ 3, 0.1f, 0.27100005745887756f },
		{ 4, 0.01f, 0.03940395265817642f },
	};
	for (const AtLeastOneCase &atLeastOne : cases)
	{
		EXPECT_EQ(BinomialAtLeastOne(atLeastOne.n, atLeastOne.p), atLeastOne.result)
			<< atLeastOne.n << " trials of " << atLeastOne.p;
	}
}

// Four fair trials: 1/16, 5/16, 11/16, 15/16, 1; no further successes are possible.
TEST(BinomialTest, TableOfFairTrials)
{
	ExpectTable(4, 0.5f, { 0.0625f, 0.3125f, 0.6875f, 0.9375f, 1.0f, 1.0f });
	BinomialTable table(4, 0.5f, 6);
	EXPECT_EQ(table.Pick(0.0f), 0u);
	EXPECT_EQ(table.Pick(0.5f), 2u);
	EXPECT_EQ(table.Pick(0.99f), 4u);
	EXPECT_EQ(table.Pick(1.0f), 6u);
}

// From 40 · 39 · ... · 34 on, the running product of the coefficient wraps modulo 2^32 and the entries
// depart from the true distribution (entry 7 would be 2.1138512e-05); the wrap is kept as defined.
TEST(BinomialTest, TableCoefficientsWrapInThirtyTwoBits)
{
	ExpectTable(40, 0.5f, { 9.094947017729282e-13f, 3.728928277269006e-11f, 7.466951501555741e-10f,
		9.732502803672105e-09f, 9.285122359870002e-08f, 6.91306013322901e-07f, 4.182292286714073e-06f,
		4.862469722866081e-06f, 4.955527856509434e-06f, 4.963463652529754e-06f, 4.964382696925895e-06f,
		4.964442268828861e-06f, 4.964447271049721e-06f, 4.964447725797072e-06f, 4.964447725797072e-06f,
		4.964449090039125e-06f });
}

TEST(BinomialTest, EmptyTablePicksZero)
{
	BinomialTable table(10, 0.3f, 0);
	EXPECT_EQ(table.Pick(0.0f), 0u);
	EXPECT_EQ(table.Pick(1.0f), 0u);
}
