// Integer sums on particle fields that saves and scripts may have set to any value.
#pragma once

#include <cstdint>
#include <limits>

// a + b, held at the int32 range where the sum would leave it; in range it is the plain sum.
inline int32_t SaturatedSum(int32_t a, int64_t b)
{
	int64_t sum = int64_t(a) + b;
	if (sum > std::numeric_limits<int32_t>::max())
	{
		return std::numeric_limits<int32_t>::max();
	}
	if (sum < std::numeric_limits<int32_t>::min())
	{
		return std::numeric_limits<int32_t>::min();
	}
	return int32_t(sum);
}
