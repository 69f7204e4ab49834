// LAVA: molten material, which burns like fire, glows as it cools and sets into the element it holds.
#include "simulation/elements/LAVA.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FIRE.h"

// Sets up molten material as a liquid that runs FIRE's update but has its own colour and starting
// life. New lava draws a random life, PROP_LIFE_DEC runs it down, and the drawing callback turns
// what is left into brightness. The glow therefore follows age, not temperature.
void Element::Element_LAVA()
{
	Identifier = "DEFAULT_PT_LAVA";
	Name = "LAVA";
	Colour = 0xE05010;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_LIFE_DEC;
	Description = "Molten lava. Ignites flammable materials. Generated when metals and other materials melt, solidifies when cold.";
	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.15f;
	Diffusion = 0.0f;
	HotAir = 0.0003f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 2;
	Weight = 45;
	HeatConduct = 60;
	DefaultProperties.temp = 1795.15f;
	PhotonReflectWavelengths = 0x3FF00000;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	// This is no freezing point: lava at its default 1795.15 is already below it, so the handling
	// of ST has to decide when it sets.
	LowTemperature = 9999.0f;
	LowTemperatureTransition = ST;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_FIRE::update;
	Graphics = &Element_LAVA::graphics;
	Create = &Element_LAVA::create;
}

namespace
{
constexpr int LIFE_MIN = 240;
constexpr int LIFE_MAX = 359;
constexpr int RED_BASE = 224;
constexpr int GREEN_BASE = 80;
constexpr int BLUE_BASE = 16;
constexpr int RED_MAX = 255;
constexpr int GREEN_MAX = 192;
constexpr int BLUE_MAX = 128;
constexpr int GLOW_ALPHA = 40;

int LimitedChannel(int64_t value, int max)
{
	// Only the upper limit shapes the colour; the lower one keeps the conversion to int in range.
	return int(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), max));
}
}

int Element_LAVA::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	// In 64 bits, so that any life from a save gives a colour the renderer then limits.
	int64_t life = particle->life;
	// Red is full from life 16, green from 112 and blue from 224, so new lava at 240 or more
	// starts at 255, 192, 128 and ends at 224, 80, 16, which is Colour.
	colr = LimitedChannel(RED_BASE + 2 * life, RED_MAX);
	colg = LimitedChannel(GREEN_BASE + life, GREEN_MAX);
	colb = LimitedChannel(BLUE_BASE + life / 2, BLUE_MAX);
	firea = GLOW_ALPHA;
	firer = colr;
	fireg = colg;
	fireb = colb;
	pixelMode |= PMODE_BLUR | FIRE_ADD;
	return 0;
}

void Element_LAVA::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].life = RandomGenerator::Instance().Between(LIFE_MIN, LIFE_MAX);
}
