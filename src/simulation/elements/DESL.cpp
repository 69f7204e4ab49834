// DESL: diesel, a liquid fuel that catches fire under heat or pressure.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Describes diesel purely through its record, with no update of its own. Two separate transitions
// lead to PT_FIRE, one for pressure above 5 and one for temperature above 335 K (about 62 °C), so
// either alone is enough to ignite it.
void Element::Element_DESL()
{
	Identifier = "DEFAULT_PT_DESL";
	Name = "DESL";
	Colour = 0x440000;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID;
	Description = "Liquid diesel. Explodes under high pressure and temperatures.";
	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 2;
	Explosive = 0;
	Meltable = 0;
	Hardness = 5;
	Weight = 15;
	HeatConduct = 42;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 5.0f;
	HighPressureTransition = PT_FIRE;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 335.0f;
	HighTemperatureTransition = PT_FIRE;
	Graphics = &Element::defaultGraphics;
}
