// NSCN: N-type silicon, the conductor whose sparks switch devices off; it has no callbacks of its own.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the record of a conducting solid that melts into lava. Nothing here tells it apart from
// other conductors in how it passes current, so such rules have to sit with the code that handles
// sparks.
void Element::Element_NSCN()
{
	Identifier = "DEFAULT_PT_NSCN";
	Name = "NSCN";
	Colour = 0x505080;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	Description = "N-Type Silicon, Will not transfer current to P-Type Silicon.";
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
	PhotonReflectWavelengths = 0x0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// About 1414 °C, the melting point of silicon.
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
}
