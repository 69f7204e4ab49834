// The wavelength filter of FILT particles: twelve modes selected by "tmp", the filter's own band by
// "ctype" or by temperature.
#include "simulation/elements/FILT.h"

#include <algorithm>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/Particle.h"

namespace
{
constexpr uint32_t WAVELENGTH_MASK = 0x3FFFFFFF;
constexpr uint32_t TEMPERATURE_BAND = 0x1F;
constexpr int LAST_BAND_SHIFT = 25;
constexpr float BAND_ZERO_TEMPERATURE = 273.0f;
constexpr float BAND_STEPS_PER_KELVIN = 0.025f;
constexpr int COLOUR_JITTER = 2;

enum FilterMode
{
	SET = 0,
	AND,
	OR,
	SUBTRACT,
	RED_SHIFT,
	BLUE_SHIFT,
	NO_EFFECT,
	XOR,
	NOT,
	SCATTER,
	MULTIPLY,
	DIVIDE,
};

// Shift counts wrap at 32 as the processor's shift instructions do.
uint32_t ShiftCount(int temperatureStep)
{
	return uint32_t(std::max(temperatureStep, 1)) % 32u;
}

// Each of the three low bytes moves by its own small random offset; a sum below 0 or above 255 is
// ORed in as it is and so spills into the bits around it.
uint32_t Scatter(uint32_t wavelengths)
{
	RandomGenerator& random = RandomGenerator::Instance();
	uint32_t result = wavelengths & 0xFF000000u;
	for (int byte = 0; byte < 3; byte++)
	{
		int shift = 8 * byte;
		int32_t sum = int32_t((wavelengths >> shift) & 0xFFu) + random.Between(-COLOUR_JITTER, COLOUR_JITTER);
		result |= uint32_t(sum) << shift;
	}
	return result;
}
}

int Element_FILT::transformWavelengths(const Particle& filt, int wavelengths)
{
	int temperatureStep = int((filt.temp - BAND_ZERO_TEMPERATURE) * BAND_STEPS_PER_KELVIN);
	uint32_t own = uint32_t(filt.ctype);
	if (!(own & WAVELENGTH_MASK))
	{
		own = TEMPERATURE_BAND << std::clamp(temperatureStep, 0, LAST_BAND_SHIFT);
	}
	uint32_t entering = uint32_t(wavelengths);
	uint32_t lowestOwnBit = own & (~own + 1u);
	switch (filt.tmp)
	{
	case SET:
		return int(own);
	case AND:
		return int(own & entering);
	case OR:
		return int(own | entering);
	case SUBTRACT:
		return int(entering & ~own);
	case RED_SHIFT:
		return int((entering << ShiftCount(temperatureStep)) & WAVELENGTH_MASK);
	case BLUE_SHIFT:
		return int(uint32_t(wavelengths >> ShiftCount(temperatureStep)) & WAVELENGTH_MASK);
	case NO_EFFECT:
		return wavelengths;
	case XOR:
		return int(own ^ entering);
	case NOT:
		return int(~entering & WAVELENGTH_MASK);
	case SCATTER:
		return int(Scatter(entering));
	case MULTIPLY:
		return int((entering * lowestOwnBit) & WAVELENGTH_MASK);
	case DIVIDE:
		return int(uint32_t(wavelengths / int32_t(lowestOwnBit)) & WAVELENGTH_MASK);
	default:
		return int(own);
	}
}
