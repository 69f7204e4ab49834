// LNTG: liquid nitrogen, which boils away as soon as it warms a little.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a cold, light liquid whose behaviour here rests on two temperature limits around its
// starting point. It starts at 70.15, so warming by about 7 degrees removes it and cooling by
// about 7 freezes it into NICE.
void Element::Element_LNTG()
{
	Identifier = "DEFAULT_PT_LNTG";
	Name = "LN2";
	Colour = 0x80A0DF;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID;
	Description = "Liquid Nitrogen. Very cold, disappears whenever it touches anything warmer.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 30;
	HeatConduct = 70;
	DefaultProperties.temp = 70.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 63.0f;
	LowTemperatureTransition = PT_NICE;
	HighTemperature = 77.0f;
	// PT_NONE makes the particle vanish, whereas NT means no transition.
	HighTemperatureTransition = PT_NONE;
	Graphics = &Element::defaultGraphics;
}
