// The colour of a 30-band wavelength set as light-carrying elements draw it.
#pragma once

#include <bit>
#include <cstdint>

struct WavelengthColour
{
	int red;
	int green;
	int blue;
};

// Red counts bands 18..29, green 9..20 and blue 0..11, so the overlapping bands count twice; the sum of the
// three is scaled to a fixed brightness.
inline WavelengthColour WavelengthColourOf(uint32_t wavelengths)
{
	constexpr uint32_t RED_BANDS = 0x3FFC0000;
	constexpr uint32_t GREEN_BANDS = 0x1FFE00;
	constexpr uint32_t BLUE_BANDS = 0xFFF;
	constexpr int BRIGHTNESS = 624;
	int red = std::popcount(wavelengths & RED_BANDS);
	int green = std::popcount(wavelengths & GREEN_BANDS);
	int blue = std::popcount(wavelengths & BLUE_BANDS);
	int scale = BRIGHTNESS / (red + green + blue + 1);
	return { red * scale, green * scale, blue * scale };
}
