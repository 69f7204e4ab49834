// WAX: wax, a solid that melts into MWAX.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Wax is described by values alone, with no update callback assigned, so its one change of kind
// comes from the transition entries: PT_MWAX above 319 K, and NT for the other three. New wax
// starts at 295.15 K, about 24 K short of melting.
void Element::Element_WAX()
{
	Identifier = "DEFAULT_PT_WAX";
	Name = "WAX";
	Description = "Wax. Melts at moderately high temperatures.";
	Colour = 0xF0F0BB;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 10;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 44;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 319.0f;
	HighTemperatureTransition = PT_MWAX;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 295.15f;
}
