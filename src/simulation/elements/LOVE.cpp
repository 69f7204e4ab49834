// LOVE: hearts that the simulation's shape pass snaps into place, nine pixels to a block.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up an immobile solid with no transition for pressure or temperature. It registers no update
// or graphics callback here, so the element itself adds no behaviour of its own per frame.
void Element::Element_LOVE()
{
	Identifier = "DEFAULT_PT_LOVE";
	Name = "LOVE";
	Colour = 0xFF30FF;
	MenuVisible = 1;
	MenuSection = SC_HIDDEN_SECOND;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Love...";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.0f;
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
	HeatConduct = 40;
	// In kelvin, so just under 100 degrees Celsius.
	DefaultProperties.temp = 373.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
}
