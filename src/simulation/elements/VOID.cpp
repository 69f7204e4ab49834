// VOID: a solid drain that removes the particles moving into it.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Configures a fixed solid that works through its properties alone: no Update callback is
// assigned, and drawing is left to the default graphics. Since all four pressure and temperature
// transitions are NT, neither pressure nor heat turns it into another element.
void Element::Element_VOID()
{
	Identifier = "DEFAULT_PT_VOID";
	Name = "VOID";
	Description = "Hole, will drain away any particles.";
	Colour = 0x790B0B;
	MenuSection = SC_SPECIAL;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = -0.0003f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 295.15f;
}
