// Element 146 (BRAN): a disabled Life-like solid kept only for its number and values.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

void Element::Element_146()
{
	Identifier = "DEFAULT_PT_146";
	Name = "BRAN";
	Colour = 0xCCCC00;
	MenuVisible = 0;
	MenuSection = SC_LIFE;
	// Disabled, so no particle of it can be created.
	Enabled = 0;
	Properties = TYPE_SOLID | PROP_LIFE;
	Description = "Brian 6 S6/B246/3";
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
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	DefaultProperties.temp = 9000.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
}
