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

// What the 32-bit x86 conversion gives: the truncated value inside the int range, and the lowest int for NaN and
// for anything outside it, so that such a value lies on no pixel of the field.
inline int32_t TruncateAsX86(float value)
{
	if (!(value > -2147483648.0f && value < 2147483648.0f))
	{
		return std::numeric_limits<int32_t>::min();
	}
	return static_cast<int32_t>(value);
}
