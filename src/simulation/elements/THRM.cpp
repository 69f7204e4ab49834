// THRM: thermite, a granular solid that burns very hot through fire.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Describes thermite purely by property values: a falling powder with no Update or Create
// callback, whose four pressure and temperature transitions are all NT, so that none of those
// limits turns it into another element.
void Element::Element_THRM()
{
	Identifier = "DEFAULT_PT_THRM";
	Name = "THRM";
	Description = "Thermite. Burns at extremely high temperature.";
	Colour = 0xA08090;
	MenuSection = SC_EXPLOSIVE;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART;
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 2;
	Hardness = 2;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 90;
	HeatConduct = 211;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
	// In kelvin, which makes a new grain start at 22 degrees Celsius.
	DefaultProperties.temp = 295.15f;
}
