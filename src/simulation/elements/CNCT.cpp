// CNCT: concrete, a heavy grain that melts when very hot.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Registers a falling grain with no update callback of its own, so its behaviour rests on these
// values and the simulation's general handling. Pressure and cold leave its type alone; the one
// transition set is to lava, with a threshold of 1123, and drawing uses the default graphics
// callback.
void Element::Element_CNCT()
{
	Identifier = "DEFAULT_PT_CNCT";
	Name = "CNCT";
	Colour = 0xC0C0C0;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART | PROP_HOT_GLOW;
	Description = "Concrete, stronger than stone.";
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 2;
	Hardness = 2;
	Weight = 55;
	HeatConduct = 100;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1123.0f;
	HighTemperatureTransition = PT_LAVA;
	Graphics = &Element::defaultGraphics;
}
