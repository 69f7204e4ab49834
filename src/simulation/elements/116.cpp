// Element 116 (EQVE): a hidden dust-like powder kept for its number.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the element's record with constants. No update function is assigned and drawing is left
// to the default graphics, so these values alone set it apart.
void Element::Element_116()
{
	Identifier = "DEFAULT_PT_116";
	Name = "EQVE";
	Colour = 0xFFE0A0;
	MenuVisible = 0;
	MenuSection = SC_HIDDEN_SECOND;
	// Enabled while MenuVisible is 0: the element stays out of the menu, yet its particles can
	// still exist.
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "A failed shared velocity test.";
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 85;
	HeatConduct = 70;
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
