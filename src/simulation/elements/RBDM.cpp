// RBDM: rubidium, a conductive explosive solid with a low melting point.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a conducting, explosive solid by its property values alone, with no update callback.
void Element::Element_RBDM()
{
	Identifier = "DEFAULT_PT_RBDM";
	Name = "RBDM";
	Description = "Rubidium. Explosive, especially on contact with water. Low melting point.";
	Colour = 0xCCCCCC;
	MenuSection = SC_EXPLOSIVE;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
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
	Flammable = 1000;
	Explosive = 1;
	Meltable = 50;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 240;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// 312 K is 38.85 °C, just 16.85 K above the starting temperature set below, so slight warming
	// is enough to turn the metal into LRBD.
	HighTemperature = 312.0f;
	HighTemperatureTransition = PT_LRBD;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 295.15f;
}
