// The pixel word 0x00RRGGBB and the per-channel blend, add and contrast-grey arithmetic that all drawing shares.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr uint32_t PixelRgb(int red, int green, int blue)
{
	return (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
}

constexpr int PixelRed(uint32_t pixel)
{
	return int((pixel >> 16) & 0xFF);
}

constexpr int PixelGreen(uint32_t pixel)
{
	return int((pixel >> 8) & 0xFF);
}

constexpr int PixelBlue(uint32_t pixel)
{
	return int(pixel & 0xFF);
}

// A shift by 8 rather than a division by 255: even alpha 0 darkens (255 becomes 254), and only the exact path
// of BlendedPixel reaches 255.
constexpr int BlendChannel(int colour, int old, int alpha)
{
	return (colour * alpha + old * (255 - alpha)) >> 8;
}

// No exact path at alpha 255: adding 255 onto 0 gives 254, and so does adding 0 onto 255.
constexpr int AddChannel(int colour, int old, int alpha)
{
	// A negative alpha (a script's negative fire intensity) darkens, down to black.
	return std::clamp((old * 255 + colour * alpha) >> 8, 0, 255);
}

// The colour itself at alpha 255, otherwise the shifted blend of each channel.
constexpr uint32_t BlendedPixel(uint32_t old, int red, int green, int blue, int alpha)
{
	if (alpha == 255)
	{
		return PixelRgb(red, green, blue);
	}
	return PixelRgb(BlendChannel(red, PixelRed(old), alpha), BlendChannel(green, PixelGreen(old), alpha),
		BlendChannel(blue, PixelBlue(old), alpha));
}

// BlendedPixel for a colour whose channels lie in 0..255 and an alpha in 0..254, red and blue worked in one word
// and green in another: no channel's sum reaches into its neighbour, so each comes out exactly as on its own.
struct PackedBlend
{
	uint32_t redBlue;
	uint32_t green;
	uint32_t inverse;

	// Whether the packed form gives BlendedPixel's result for these values.
	static constexpr bool Exact(int red, int green, int blue, int alpha)
	{
		return uint32_t(red) <= 255 && uint32_t(green) <= 255 && uint32_t(blue) <= 255 && uint32_t(alpha) < 255;
	}

	constexpr PackedBlend(int red, int green, int blue, int alpha)
		: redBlue(((uint32_t(red) << 16) | uint32_t(blue)) * uint32_t(alpha)),
		  green((uint32_t(green) << 8) * uint32_t(alpha)), inverse(uint32_t(255 - alpha))
	{
	}
	constexpr uint32_t operator()(uint32_t old) const
	{
		uint32_t redBlueSum = redBlue + (old & 0xFF00FFu) * inverse;
		uint32_t greenSum = green + (old & 0x00FF00u) * inverse;
		return ((redBlueSum >> 8) & 0xFF00FFu) | ((greenSum >> 8) & 0x00FF00u);
	}
};

constexpr uint32_t AddedPixel(uint32_t old, int red, int green, int blue, int alpha)
{
	return PixelRgb(AddChannel(red, PixelRed(old), alpha), AddChannel(green, PixelGreen(old), alpha),
		AddChannel(blue, PixelBlue(old), alpha));
}

constexpr uint32_t CONTRAST_LIGHT = 0xC0C0C0;
constexpr uint32_t CONTRAST_DARK = 0x404040;

// Light grey over a dark pixel (brightness 2R + 3G + B up to 511), dark grey over a bright one.
constexpr uint32_t ContrastGrey(uint32_t pixel)
{
	int brightness = 2 * PixelRed(pixel) + 3 * PixelGreen(pixel) + PixelBlue(pixel);
	return brightness <= 511 ? CONTRAST_LIGHT : CONTRAST_DARK;
}
