// BIZRG, shown as BIZG: the bizarre gas, which becomes BIZR again above 100 K; BIZR's callbacks drive it.
#include "simulation/MenuSection.h"
#include "simulation/elements/BIZR.h"

void Element::Element_BIZRG()
{
	Identifier = "DEFAULT_PT_BIZRG";
	Name = "BIZG";
	Colour = 0x00FFBB;
	MenuVisible = 1;
	MenuSection = SC_HIDDEN_SECOND;
	Enabled = 1;
	Properties = TYPE_GAS;
	Description = "Bizarre gas.";
	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 2.75f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 1;
	HeatConduct = 42;
	DefaultProperties.temp = 95.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 100.0f;
	HighTemperatureTransition = PT_BIZR;
	Update = &Element_BIZR::update;
	Graphics = &Element_BIZR::graphics;
	DefaultProperties.ctype = 0x47FFFF;
}
