// OIL: a flammable liquid that boils into GAS.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the element's record and assigns no Update function, just the default graphics. Of the
// four thresholds, high temperature alone has a real target: from the starting 295.15f, oil must
// warm by 37.85 degrees to reach 333.0f and turn into PT_GAS; the other three are paired with NT.
void Element::Element_OIL()
{
	Identifier = "DEFAULT_PT_OIL";
	Name = "OIL";
	Colour = 0x404010;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_NEUTPASS;
	Description = "Flammable, turns into GAS at low pressure or high temperature. Can be formed with NEUT and NITR.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 20;
	Explosive = 0;
	Meltable = 0;
	Hardness = 5;
	Weight = 20;
	HeatConduct = 42;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 333.0f;
	HighTemperatureTransition = PT_GAS;
	Graphics = &Element::defaultGraphics;
}
