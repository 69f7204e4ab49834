// LO2: liquid oxygen, very cold and eager to burn.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a cold liquid that turns into O2 gas above 90.1, about 10 degrees over its starting
// temperature, and has no freezing point.
void Element::Element_LO2()
{
	Identifier = "DEFAULT_PT_LO2";
	Name = "LOXY";
	Colour = 0x80A0EF;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID;
	Description = "Liquid Oxygen. Very cold. Reacts with fire.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	// LIGH rolls this against 1000, so at pressure 0 an ignition roll is certain to succeed.
	Flammable = 5000;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 30;
	HeatConduct = 70;
	DefaultProperties.temp = 80.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 90.1f;
	HighTemperatureTransition = PT_O2;
	Graphics = &Element::defaultGraphics;
}
