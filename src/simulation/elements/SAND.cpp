// SAND: sand, a granular solid whose melt solidifies into glass.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a powder by its property values alone, with the same motion values as SALT but a greater
// weight, 90 against 75.
void Element::Element_SAND()
{
	Identifier = "DEFAULT_PT_SAND";
	Name = "SAND";
	Description = "Sand, Heavy particles. Melts into glass.";
	Colour = 0xFFD090;
	MenuSection = SC_VUZIDOS;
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
	Meltable = 5;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 90;
	HeatConduct = 150;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// Sand needs 800 K more than salt to turn to LAVA, 1973 against 1173; the other three limits
	// have no transition.
	HighTemperature = 1973.0f;
	HighTemperatureTransition = PT_LAVA;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 295.15f;
}
