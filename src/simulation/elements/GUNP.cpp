// GUNP: gunpowder, a flammable, explosive dust with no callbacks; the burning routine and its temperature
// transition set it off.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

void Element::Element_GUNP()
{
	Identifier = "DEFAULT_PT_GUNP";
	Name = "GUN";
	Colour = 0xC0C0D0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Gunvuzido. Light dust, explodes on contact with fire or spark.";
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.94f;
	Loss = 0.8f;
	Collision = -0.1f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 600;
	Explosive = 1;
	Meltable = 0;
	Hardness = 10;
	Weight = 85;
	HeatConduct = 97;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 673.0;
	HighTemperatureTransition = PT_FIRE;
}
