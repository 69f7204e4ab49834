// Small scalar helpers: sign, clamping, scaling to a byte, and masking byte buffers.
#pragma once

#include <cstdint>

// -1, 0 or 1; both zeros and NaN give 0.
inline int SignOf(float x)
{
	if (x < 0.0f)
	{
		return -1;
	}
	return x > 0.0f ? 1 : 0;
}

// The value mapped from [low, high] onto 0..255 in single precision, multiplying before dividing.
inline int ScaleToByte(float value, float low, float high)
{
	if (value < low)
	{
		return 0;
	}
	if (value > high)
	{
		return 255;
	}
	return static_cast<int>((value - low) * 255.0f / (high - low));
}

// The low bound is tested first, so it wins when low > high; a NaN value yields high.
inline float ClampFloat(float value, float low, float high)
{
	if (value < low)
	{
		return low;
	}
	return value < high ? value : high;
}

// buffer[i] &= mask[i % maskLength] for every i below length; an empty mask leaves the buffer alone.
void AndBufferWithMask(uint8_t *buffer, const uint8_t *mask, uint32_t length, uint32_t maskLength);
