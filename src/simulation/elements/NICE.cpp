// NICE: nitrogen ice, which melts into liquid nitrogen only a little above its own temperature.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the record of a solid with no update of its own, which turns into liquid nitrogen
// through its upper temperature alone.
void Element::Element_NICE()
{
	Identifier = "DEFAULT_PT_NICE";
	Name = "NICE";
	Colour = 0xC0E0FF;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Nitrogen Ice. Very cold, will melt into LN2 when heated only slightly.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = -0.0005f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 46;
	// Kelvin, 28.1 below the melting point, so new ice holds until it has taken up some heat.
	DefaultProperties.temp = 35.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// About -210 °C, so surroundings at room temperature are far above it.
	HighTemperature = 63.1f;
	HighTemperatureTransition = PT_LNTG;
	Graphics = &Element::defaultGraphics;
}
