// ui::Colour: a colour with alpha as the interface uses it; packed, alpha sits in the top byte.
#pragma once

#include <cstdint>

namespace ui
{
struct Colour
{
	uint8_t Red = 0;
	uint8_t Green = 0;
	uint8_t Blue = 0;
	uint8_t Alpha = 255;

	constexpr Colour() = default;
	constexpr Colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
		: Red(red), Green(green), Blue(blue), Alpha(alpha)
	{
	}

	// 0xAARRGGBB
	constexpr uint32_t Pack() const
	{
		return uint32_t(Alpha) << 24 | uint32_t(Red) << 16 | uint32_t(Green) << 8 | uint32_t(Blue);
	}
	static constexpr Colour Unpack(uint32_t argb)
	{
		return Colour(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24));
	}
	constexpr bool operator==(const Colour &other) const = default;
};
}
