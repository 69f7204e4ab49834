// DYST: dead yeast, a powder that turns into dust when heated.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Registers a falling, flammable powder by property values alone, with no update callback set
// here. Its single transition is by heat.
void Element::Element_DYST()
{
	Identifier = "DEFAULT_PT_DYST";
	Name = "DYST";
	Colour = 0xBBB0A0;
	// Kept out of the menu, though still enabled as an element.
	MenuVisible = 0;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Dead Yeast.";
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 20;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 80;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// A new particle starts at 295.15, so it must warm by about 178 kelvin to change.
	HighTemperature = 473.0f;
	HighTemperatureTransition = PT_DUST;
	Graphics = &Element::defaultGraphics;
}
