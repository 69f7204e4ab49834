// METL: the basic conductor, defined by its record alone.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the record of a solid that conducts through its property flags and sets no callbacks.
// The one threshold here that names another element is the upper temperature, which leads to lava.
void Element::Element_METL()
{
	Identifier = "DEFAULT_PT_METL";
	Name = "METL";
	Colour = 0x404060;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	Description = "The basic conductor. Meltable.";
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
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// About 1000 °C; it works as a pair with the target on the next line.
	HighTemperature = 1273.0f;
	HighTemperatureTransition = PT_LAVA;
}
