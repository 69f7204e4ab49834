// BHOL, shown as VACU: the vacuum. It has no callbacks: its negative HotAir lowers the pressure around it, and the
// movement code removes what moves into it and heats it by half of that particle's temperature.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

void Element::Element_BHOL()
{
	Identifier = "DEFAULT_PT_BHOL";
	Name = "VACU";
	Colour = 0x303030;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Vacuum, sucks in other particles and heats up.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = -0.01f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 255;
	DefaultProperties.temp = 365.15f;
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
