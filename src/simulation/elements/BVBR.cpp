// BVBR: broken vibranium, falling grains that store and release energy as VIBR does, through its callbacks.
#include "simulation/MenuSection.h"
#include "simulation/elements/VIBR.h"

void Element::Element_BVBR()
{
	Identifier = "DEFAULT_PT_BVBR";
	Name = "BVBR";
	Colour = 0x005000;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_PART | PROP_LIFE_DEC;
	Description = "Broken vibranium.";
	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.15f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 67;
	HeatConduct = 164;
	DefaultProperties.temp = 273.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_VIBR::update;
	Graphics = &Element_VIBR::graphics;
}
