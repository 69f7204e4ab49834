// WHOL: the air vent, a solid that raises the air pressure around it.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// The vent is described by values alone and assigns no update callback; its effect on the air
// rests on HotAir, which is 0.01 here where wax and wood have zero. All four transitions are NT,
// so neither pressure nor temperature has an element to turn it into.
void Element::Element_WHOL()
{
	Identifier = "DEFAULT_PT_WHOL";
	Name = "VENT";
	Description = "Air vent, creates pressure and pushes other particles away.";
	Colour = 0xEFEFEF;
	MenuSection = SC_SPECIAL;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.01f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 255;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 279.15f;
}
