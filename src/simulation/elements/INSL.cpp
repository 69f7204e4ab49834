// INSL: the insulator, which blocks heat by its record and electricity by the spark rules.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a solid from fixed values, with no update or drawing callback of its own.
void Element::Element_INSL()
{
	Identifier = "DEFAULT_PT_INSL";
	Name = "INSL";
	Colour = 0x9EA3B6;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	// PROP_CONDUCTS is absent, so rules that look for that flag do not take it for a conductor.
	Properties = TYPE_SOLID;
	Description = "Insulator, does not conduct heat and blocks electricity.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 7;
	Explosive = 0;
	Meltable = 0;
	Hardness = 10;
	Weight = 100;
	// This zero is what makes it a heat insulator; raising it would end that.
	HeatConduct = 0;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
}
