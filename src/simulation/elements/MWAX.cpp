// MWAX: molten wax, which hardens back into wax as it cools.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the record of a liquid bounded by two temperatures: it becomes wax at the lower one and
// fire at the upper one.
void Element::Element_MWAX()
{
	Identifier = "DEFAULT_PT_MWAX";
	Name = "MWAX";
	Colour = 0xE0E0AA;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID;
	Description = "Liquid Wax. Hardens into WAX at 45 degrees.";
	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.15f;
	Diffusion = 0.0f;
	HotAir = 0.000001f;
	Falldown = 2;
	Flammable = 5;
	Explosive = 0;
	Meltable = 0;
	Hardness = 2;
	Weight = 25;
	HeatConduct = 44;
	// This is 50 °C, above the 318 K hardening point, so freshly placed wax starts out liquid.
	DefaultProperties.temp = 323.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 318.0f;
	LowTemperatureTransition = PT_WAX;
	// About 400 °C.
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;
	Graphics = &Element::defaultGraphics;
}
