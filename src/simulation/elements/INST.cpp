// INST: instant conductor; the spark rules and the INST flood fill give it its behaviour.
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a solid from fixed values, with no update or drawing callback of its own.
void Element::Element_INST()
{
	Identifier = "DEFAULT_PT_INST";
	Name = "INST";
	Colour = 0x404039;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	// Unlike INWR it lacks PROP_CONDUCTS, so a rule meant to cover INST as well cannot rely on
	// that flag alone.
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Description = "Instantly conducts, PSCN to charge, NSCN to take.";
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
	HighTemperature = ITH;
	// Heat alone does not turn it into another element, although Meltable is 1.
	HighTemperatureTransition = NT;
}
