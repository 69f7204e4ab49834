// BGLA: broken glass, heavy grains left when glass shatters; they melt back into glass.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Describes the grains purely by data: there is no update, so falling, glowing and melting come
// from the shared element handling that reads these fields.
void Element::Element_BGLA()
{
	Identifier = "DEFAULT_PT_BGLA";
	Name = "BGLA";
	Colour = 0x606060;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART | PROP_HOT_GLOW;
	Description = "Broken Glass, heavy particles formed when glass breaks under pressure. Meltable. Bagels.";
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 5;
	Hardness = 0;
	Weight = 90;
	HeatConduct = 150;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// About 1700 °C. Melting goes through LAVA, the one transition set here; the other three are
	// NT.
	HighTemperature = 1973.0f;
	HighTemperatureTransition = PT_LAVA;
	Graphics = &Element::defaultGraphics;
}
