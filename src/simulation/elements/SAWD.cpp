// SAWD: sawdust, a light flammable granular solid that floats on water.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a light powder that can burn, by its property values alone and with no update callback.
void Element::Element_SAWD()
{
	Identifier = "DEFAULT_PT_SAWD";
	Name = "SAWD";
	Description = "Sawdust. Floats on water.";
	Colour = 0xF0F0A0;
	MenuSection = SC_VUZIDOS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART | PROP_NEUTPASS;
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 10;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 18;
	HeatConduct = 70;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// None of the four limits has a transition, so heat and pressure alone do not change its type
	// here.
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	// The pointer is null, so code that calls Graphics has to test it first.
	Graphics = nullptr;
	DefaultProperties.temp = 295.15f;
}
