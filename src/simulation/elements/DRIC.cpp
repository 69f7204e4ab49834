// DRIC: dry ice, which sublimes into carbon dioxide and cools the air around it.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Registers a motionless solid whose whole behaviour comes from its property values, with no
// update callback set here. Heat is the one thing that transforms it through the transition table.
void Element::Element_DRIC()
{
	Identifier = "DEFAULT_PT_DRIC";
	Name = "DRIC";
	Colour = 0xE0E0E0;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Dry Ice, formed when CO2 is cooled.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = -0.0005f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 2;
	DefaultProperties.temp = 172.65f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// A new particle starts at 172.65, so it must warm by 23 kelvin before it becomes CO2.
	HighTemperature = 195.65f;
	HighTemperatureTransition = PT_CO2;
	Graphics = &Element::defaultGraphics;
}
