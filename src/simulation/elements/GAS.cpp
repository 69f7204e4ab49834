// GAS: a flammable gas that diffuses quickly and liquefies into OIL under pressure.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Describes the gas purely through properties, with no update of its own, so its changes come from
// the transitions set here: pressure above 6 makes it OIL and temperature above 573 makes it FIRE.
// The low-pressure and low-temperature transitions are disabled with NT.
void Element::Element_GAS()
{
	Identifier = "DEFAULT_PT_GAS";
	Name = "GAS";
	Colour = 0xE0FF20;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_NEUTPASS;
	Description = "Diffuses quickly and is flammable. Liquefies into OIL under pressure.";
	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 0.75f;
	HotAir = 0.001f;
	Falldown = 0;
	Flammable = 600;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 42;
	DefaultProperties.temp = 297.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 6.0f;
	HighPressureTransition = PT_OIL;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;
	Graphics = &Element::defaultGraphics;
}
