// LRBD: liquid rubidium, a conducting liquid metal that burns when hot.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a conducting liquid that lives between two limits: below 311 it sets into RBDM, and
// above 961 it becomes FIRE. It starts at 340.15, only about 29 degrees above setting.
void Element::Element_LRBD()
{
	Identifier = "DEFAULT_PT_LRBD";
	Name = "LRBD";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	// PROP_LIFE_DEC counts life down; LIGH and LDTC spark a conductor only at life 0.
	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_LIFE_DEC;
	Description = "Liquid Rubidium.";
	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.15f;
	Diffusion = 0.0f;
	HotAir = 0.000001f;
	Falldown = 2;
	Flammable = 1000;
	Explosive = 1;
	Meltable = 0;
	Hardness = 2;
	Weight = 45;
	HeatConduct = 170;
	DefaultProperties.temp = 340.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 311.0f;
	LowTemperatureTransition = PT_RBDM;
	HighTemperature = 961.0f;
	HighTemperatureTransition = PT_FIRE;
	Graphics = &Element::defaultGraphics;
}
