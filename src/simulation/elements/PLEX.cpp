// PLEX: C-4, a solid explosive set off by the core's pressure and burning rules for its properties.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the property record of a solid explosive and installs no callback of its own, so the
// values set here are what shared simulation code has to work from.
void Element::Element_PLEX()
{
	Identifier = "DEFAULT_PT_PLEX";
	Name = "C-4";
	Colour = 0xD080E0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPENETRATE;
	Description = "Solid pressure sensitive explosive.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 1000;
	Explosive = 2;
	Meltable = 50;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 88;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x1F00003E;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// The other three transitions name NT, so heat is the one that names an element to become.
	HighTemperature = 673.0;
	HighTemperatureTransition = PT_FIRE;
}
