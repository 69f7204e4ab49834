// BIZRS, shown as BIZS: the bizarre solid, which becomes BIZR again below 400 K; BIZR's callbacks drive it.
#include "simulation/MenuSection.h"
#include "simulation/elements/BIZR.h"

void Element::Element_BIZRS()
{
	Identifier = "DEFAULT_PT_BIZRS";
	Name = "BIZS";
	Colour = 0x00E455;
	MenuVisible = 1;
	MenuSection = SC_HIDDEN_SECOND;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Bizarre solid.";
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
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 595.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 400.0f;
	LowTemperatureTransition = PT_BIZR;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_BIZR::update;
	Graphics = &Element_BIZR::graphics;
	DefaultProperties.ctype = 0x47FFFF;
}
