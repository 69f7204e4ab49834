// PSCN: P-type silicon, the conductor whose sparks switch devices on.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the property record of a solid conductor; the only callback set here is the default
// drawing. Above 1687 K it turns into PT_LAVA. Its type also matters elsewhere: a spark whose
// ctype is PT_PSCN makes PSTN extend, while one from another conductor makes it retract.
void Element::Element_PSCN()
{
	Identifier = "DEFAULT_PT_PSCN";
	Name = "PSCN";
	Description = "P-Type Silicon, Will transfer current to any conductor.";
	Colour = 0x805050;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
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
	PhotonReflectWavelengths = 0x000000;
	Weight = 100;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
	Graphics = &Element::defaultGraphics;
}
