// DUST: very light, flammable dust.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

void Element::Element_DUST()
{
	Identifier = "DEFAULT_PT_DUST";
	Name = "DUST";
	Colour = 0xFFE0A0;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Very light dust. Flammable.";
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 10;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 85;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFC0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	// No callback: the renderer draws each particle as one flat pixel of the element colour.
	Graphics = nullptr;
}
