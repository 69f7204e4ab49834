// PLSM: plasma, an extremely hot and short-lived gas that burns like fire and glows along the plasma colours.
#include "simulation/elements/PLSM.h"

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FIRE.h"

// Registers plasma and gives it a lifetime that also picks its colour. create draws a random life,
// the burning itself is left to FIRE's update, and graphics turns the remaining life into a
// position in the renderer's table, so the colour changes as the particle ages. The fire glow
// takes the same colour, which is the preset one while no table lookup is installed.
void Element::Element_PLSM()
{
	Identifier = "DEFAULT_PT_PLSM";
	Name = "PLSM";
	Colour = 0xBB99FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;
	Description = "Plasma, extremely hot.";
	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Collision = 0.0f;
	Gravity = -0.1f;
	Diffusion = 0.3f;
	HotAir = 0.001f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 5;
	DefaultProperties.temp = 9999.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_FIRE::update;
	Graphics = &Element_PLSM::graphics;
	Create = &Element_PLSM::create;
}

namespace
{
constexpr int LIFE_MIN = 50;
constexpr int LIFE_MAX = 199;
constexpr float TABLE_LAST_LIFE = 200.0f;
constexpr float TABLE_LAST_OFFSET = 597.0f;
constexpr int GLOW_ALPHA = 255;
}

const uint8_t* (*Element_PLSM::plasmaTableOf)(Renderer* renderer) = nullptr;

void Element_PLSM::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].life = RandomGenerator::Instance().Between(LIFE_MIN, LIFE_MAX);
}

int Element_PLSM::graphics(Renderer* renderer, Particle* particle, int, int, int& pixelMode, int&, int& colr,
	int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	if (const uint8_t* table = plasmaTableOf ? plasmaTableOf(renderer) : nullptr)
	{
		float life = ClampFloat(float(particle->life), 0.0f, TABLE_LAST_LIFE);
		// Each life value owns three bytes, so life 100 reads bytes 300 to 302. Life 200 would
		// give 600, one past the end, and is held at 597, where the last triplet starts.
		int offset = int(ClampFloat(life * 3.0f, 0.0f, TABLE_LAST_OFFSET));
		colr = table[offset];
		colg = table[offset + 1];
		colb = table[offset + 2];
	}
	firea = GLOW_ALPHA;
	firer = colr;
	fireg = colg;
	fireb = colb;
	// Assigned rather than ORed, so the mode passed in is dropped.
	pixelMode = PMODE_GLOW | PMODE_ADD | FIRE_ADD;
	return 0;
}
