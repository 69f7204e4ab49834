// Float to integer conversion for values that come from saves and scripts, where any float may turn up.
#pragma once

#include <cstdint>
#include <limits>

// Truncates like a C cast inside the int range; outside it saturates and NaN gives 0, where the cast is undefined.
inline int32_t TruncateToInt(float value)
{
	if (!(value == value))
	{
		return 0;
	}
	if (value >= 2147483648.0f)
	{
		return std::numeric_limits<int32_t>::max();
	}
	if (value <= -2147483648.0f)
	{
		return std::numeric_limits<int32_t>::min();
	}
	return static_cast<int32_t>(value);
}
