// PQRT: broken quartz, falling grains that absorb salt water and grow back into QRTZ through QRTZ's callbacks.
#include "simulation/elements/PQRT.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/QRTZ.h"

// Registers broken quartz as a falling powder that melts to lava at 2573.15 K. Only the creation
// step is its own: it stores a random tint in tmp2, while updating and drawing go through QRTZ's
// callbacks, so a change to those affects both elements.
void Element::Element_PQRT()
{
	Identifier = "DEFAULT_PT_PQRT";
	Name = "PQRT";
	Colour = 0x88BBBB;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART | PROP_HOT_GLOW;
	Description = "Vuzidoed quartz, broken form of QRTZ.";
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.27f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 90;
	HeatConduct = 3;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 2573.15f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_QRTZ::update;
	Graphics = &Element_QRTZ::graphics;
	Create = &Element_PQRT::create;
}

namespace
{
// The upper bound is inclusive, which gives eleven possible tints; raising it also widens the
// range of values that QRTZ's callbacks can find in tmp2.
constexpr int LAST_TINT = 10;
}

void Element_PQRT::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].tmp2 = RandomGenerator::Instance().Between(0, LAST_TINT);
}
