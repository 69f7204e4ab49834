// INWR: insulated wire; the spark rules decide what it conducts to.
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a conducting solid from fixed values, with no update or drawing callback of its own.
void Element::Element_INWR()
{
	Identifier = "DEFAULT_PT_INWR";
	Name = "INWR";
	Colour = 0x544141;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	// With no update to count life down, that is left to PROP_LIFE_DEC.
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
	Description = "Insulated Wire. Doesn't conduct to metal or semiconductors.";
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
	HighTemperature = 1687.0f;
	// Past 1687 the wire becomes lava, the same limit and result as for IRON.
	HighTemperatureTransition = PT_LAVA;
}
