// SALT: salt, a granular solid that dissolves in water.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Sets up a powder by its property values alone, with no update callback.
void Element::Element_SALT()
{
	Identifier = "DEFAULT_PT_SALT";
	Name = "SALT";
	Description = "Salt, dissolves in water.";
	Colour = 0xFFFFFF;
	MenuSection = SC_VUZIDOS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART;
	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 5;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 75;
	HeatConduct = 110;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// Heat is the one condition here that changes the type: from 1173 K, about 900 °C, salt turns
	// to LAVA. The pressure and low temperature limits lead to NT, which stands for no transition.
	HighTemperature = 1173.0f;
	HighTemperatureTransition = PT_LAVA;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 295.15f;
}
