// DMND: diamond, a solid that the destroying and converting elements leave alone.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Registers a motionless solid purely through property values, with no update callback set here.
// Its four pressure and temperature transitions are all NT, so neither turns it into another
// element, and DMG's Break leaves it whole for the same reason. It still conducts heat.
void Element::Element_DMND()
{
	Identifier = "DEFAULT_PT_DMND";
	Name = "DMND";
	Colour = 0xCCFFFF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Diamond. Indestructible.";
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
	Hardness = 0;
	Weight = 100;
	HeatConduct = 186;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
}
