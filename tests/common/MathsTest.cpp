// Tests of the scalar helpers: sign, scaling to a byte, clamping and buffer masking.
#include "common/Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
}

// Zero of either sign and a NaN all give 0, being neither above nor below zero. The smallest
// denormal must still give 1, so no tolerance around zero is allowed.
TEST(MathsTest, SignOf)
{
	struct SignCase
	{
		float x;
		int sign;
	};
	constexpr SignCase cases[] = {
		{ -1.5f, -1 },
		{ -Infinity, -1 },
		{ -0.0f, 0 },
		{ 0.0f, 0 },
		{ NotANumber, 0 },
		{ std::numeric_limits<float>::denorm_min(), 1 },
		{ 2.0f, 1 },
		{ Infinity, 1 },
	};
	for (const SignCase &signCase : cases)
	{
		EXPECT_EQ(SignOf(signCase.x), signCase.sign) << signCase.x;
	}
}

// The fraction is dropped, not rounded: 5 in 0..10 is 5 * 255 / 10 = 127.5 and gives 127, and 3 in
// 2..6 is 1 * 255 / 4 = 63.75 and gives 63.
TEST(MathsTest, ScaleToByte)
{
	struct ScaleCase
	{
		float value, low, high;
		int byte;
	};
	constexpr ScaleCase cases[] = {
		{ 5.0f, 0.0f, 10.0f, 127 },
		{ -1.0f, 0.0f, 10.0f, 0 },
		{ 11.0f, 0.0f, 10.0f, 255 },
		{ 10.0f, 0.0f, 10.0f, 255 },
		{ 0.0f, 0.0f, 10.0f, 0 },
		{ 3.0f, 2.0f, 6.0f, 63 },
		// Multiplying first in single precision gives 85; dividing first, or working in double, gives 84.
		{ 0.1f, 0.0f, 0.3f, 85 },
	};
	for (const ScaleCase &scaleCase : cases)
	{
		EXPECT_EQ(ScaleToByte(scaleCase.value, scaleCase.low, scaleCase.high), scaleCase.byte)
			<< scaleCase.value << " in " << scaleCase.low << ".." << scaleCase.high;
	}
}

// A NaN must come out as the high bound, never as a NaN. With the bounds crossed as 10..0, 5 is
// below the low bound and gives 10, while 20 is not and drops to the high bound 0.
TEST(MathsTest, ClampFloat)
{
	struct ClampCase
	{
		float value, low, high, result;
	};
	constexpr ClampCase cases[] = {
		{ 5.0f, 0.0f, 10.0f, 5.0f },
		{ -1.0f, 0.0f, 10.0f, 0.0f },
		{ 11.0f, 0.0f, 10.0f, 10.0f },
		{ -Infinity, 0.0f, 9999.0f, 0.0f },
		{ Infinity, 0.0f, 9999.0f, 9999.0f },
		{ NotANumber, 0.0f, 9999.0f, 9999.0f },
		// The low bound wins when the bounds are crossed.
		{ 5.0f, 10.0f, 0.0f, 10.0f },
		{ 20.0f, 10.0f, 0.0f, 0.0f },
	};
	for (const ClampCase &clampCase : cases)
	{
		EXPECT_EQ(ClampFloat(clampCase.value, clampCase.low, clampCase.high), clampCase.result)
			<< clampCase.value << " in " << clampCase.low << ".." << clampCase.high;
	}
}

TEST(MathsTest, AndBufferWithMaskRepeatsTheMask)
{
	std::vector<uint8_t> buffer = { 0xFF, 0xFF, 0xFF, 0xFF, 0x3C };
	const uint8_t mask[] = { 0x0F, 0xF0 };
	// Five bytes under a two-byte mask end in the middle of a repeat: the last byte meets mask[0]
	// again, and 0x3C & 0x0F is 0x0C.
	AndBufferWithMask(buffer.data(), mask, 5, 2);
	EXPECT_EQ(buffer, (std::vector<uint8_t>{ 0x0F, 0xF0, 0x0F, 0xF0, 0x0C }));
}

TEST(MathsTest, AndBufferWithMaskOfNothingTouchesNothing)
{
	const std::vector<uint8_t> original = { 0x12, 0x34 };
	// A zero mask byte would clear whatever it met, so a stray write shows in the comparison.
	const uint8_t mask[] = { 0x00 };
	std::vector<uint8_t> buffer = original;
	AndBufferWithMask(buffer.data(), mask, 0, 1);
	EXPECT_EQ(buffer, original);
	AndBufferWithMask(buffer.data(), mask, 2, 0);
	EXPECT_EQ(buffer, original);
}
