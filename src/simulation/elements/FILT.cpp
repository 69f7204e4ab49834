// The wavelength filter of FILT particles: twelve modes selected by "tmp", the filter's own band by
// "ctype" or by temperature.
#include "simulation/elements/FILT.h"

#include <algorithm>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/WavelengthColour.h"

void Element::Element_FILT()
{
	Identifier = "DEFAULT_PT_FILT";
	Name = "FILT";
	Colour = 0x000056;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	// PROP_LIFE_DEC counts "life" down, and that lets the flash drawn by graphics fade by itself.
	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_NOAMBHEAT;
	Description = "Filter for photons, changes the color.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element_FILT::graphics;
	Create = &Element_FILT::create;
}

namespace
{
constexpr uint32_t WAVELENGTH_MASK = 0x3FFFFFFF;
constexpr uint32_t TEMPERATURE_BAND = 0x1F;
// The five-bit band moved up by 25 ends at bit 29, the top of the 30-bit set.
constexpr int LAST_BAND_SHIFT = 25;
constexpr float BAND_ZERO_TEMPERATURE = 273.0f;
constexpr float BAND_STEPS_PER_KELVIN = 0.025f;
constexpr int COLOUR_JITTER = 2;
constexpr int PLAIN_ALPHA = 127;
constexpr int FLASH_ALPHA_STEP = 30;
constexpr int FLASH_FRAMES = 4;

// The position in this list is the value stored in "tmp", so reordering or inserting modes would
// change what existing filters do.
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
	// At least 1, so a cold filter still shifts. Step 33 shifts by 1 and step 32 by 0; without the
	// wrap, a shift of 32 or more would be undefined.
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
		// A byte of 0xFF in the middle position plus 2 is 0x101 and sets bits 8 and 16. A sum of
		// -1 sets all bits from its own position upward.
		result |= uint32_t(sum) << shift;
	}
	return result;
}

// One step per 40 K above 273 K: 373 K gives 2.5, cut to 2. Colder filters can give negative
// steps, which both users raise to their own minimum.
int TemperatureStep(const Particle& filt)
{
	return TruncateToInt((filt.temp - BAND_ZERO_TEMPERATURE) * BAND_STEPS_PER_KELVIN);
}
}

int Element_FILT::ownWavelengths(const Particle& filt)
{
	// Only the low 30 bits decide, but "ctype" is returned whole, with its upper bits.
	if (uint32_t(filt.ctype) & WAVELENGTH_MASK)
	{
		return filt.ctype;
	}
	// At 473 K the step is 5 and the set 0x1F << 5 = 0x3E0. From 273 K down it stays 0x1F, from
	// 1273 K up 0x3E000000.
	return int(TEMPERATURE_BAND << std::clamp(TemperatureStep(filt), 0, LAST_BAND_SHIFT));
}

int Element_FILT::transformWavelengths(const Particle& filt, int wavelengths)
{
	int temperatureStep = TemperatureStep(filt);
	uint32_t own = uint32_t(ownWavelengths(filt));
	uint32_t entering = uint32_t(wavelengths);
	// Isolates the lowest set bit: 0x3E0 gives 0x20. The own set has a bit among its low 30, so
	// this is never 0 and stays positive as a signed divisor.
	uint32_t lowestOwnBit = own & (~own + 1u);
	// The cast sends a negative "tmp" to the default, which acts like SET.
	switch (uint32_t(filt.tmp))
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
		// The shift is done on the signed value, so a set top bit is copied downward before the
		// mask cuts the result to 30 bits.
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
		// Multiplying by a single bit is a left shift by its position: 0x20 moves the set up 5
		// bands, and the mask drops what leaves the top.
		return int((entering * lowestOwnBit) & WAVELENGTH_MASK);
	case DIVIDE:
		return int(uint32_t(wavelengths / int32_t(lowestOwnBit)) & WAVELENGTH_MASK);
	default:
		return int(own);
	}
}

int Element_FILT::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int& cola, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	WavelengthColour colour = WavelengthColourOf(uint32_t(ownWavelengths(*particle)));
	colr = colour.red;
	colg = colour.green;
	colb = colour.blue;
	bool flashing = particle->life >= 1 && particle->life <= FLASH_FRAMES;
	// The flash fades with "life": 4 gives 127 + 120 = 247, 1 gives 157. A longer life is still
	// drawn plain until it has counted down to 4.
	cola = flashing ? PLAIN_ALPHA + FLASH_ALPHA_STEP * particle->life : PLAIN_ALPHA;
	pixelMode = (pixelMode & ~PMODE) | PMODE_BLEND;
	return 0;
}

void Element_FILT::create(Simulation* sim, int i, int, int, int, int v)
{
	// Stored unchecked; a value that is no listed mode makes the filter act like SET.
	sim->parts[i].tmp = v;
}
