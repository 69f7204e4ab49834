// Binomial helpers, in the exact single- and double-precision steps the EMP pulse depends on.
#include "common/Binomial.h"

#include <cmath>

float BinomialAtLeastOne(int n, float p)
{
	return static_cast<float>(1.0 - std::pow(static_cast<double>(1.0f - p), n));
}

// Term k is C(n, k) p^k (1 - p)^(n - k): the coefficient is kept as the ratio of two running 32-bit
// products n (n - 1) ... (n - k + 1) and k!, which stay exact while they fit (k up to 12) and wrap
// beyond; each next power of p / (1 - p) is folded into the running (1 - p)^n.
BinomialTable::BinomialTable(uint32_t n, float p, uint32_t count) :
	cumulative(new float[count]),
	count(count)
{
	float power = std::pow(1.0f - p, static_cast<float>(n));
	float ratio = p / (1.0f - p);
	uint32_t numerator = 1;
	uint32_t denominator = 1;
	float sum = 0.0f;
	for (uint32_t k = 0; k < count; k++)
	{
		float term = (static_cast<float>(numerator) / static_cast<float>(denominator)) * power;
		sum += term;
		cumulative[k] = sum;
		numerator *= n - k;
		denominator *= k + 1;
		power *= ratio;
	}
}

uint32_t BinomialTable::Pick(float u) const
{
	for (uint32_t i = 0; i < count; i++)
	{
		if (u < cumulative[i])
		{
			return i;
		}
	}
	return count;
}
