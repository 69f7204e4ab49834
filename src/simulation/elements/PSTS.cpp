// PSTS: solid colloid, the hardened form of PSTE that softens again when the pressure falls.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the property record of a solid that stays out of the menu and has no update of its own.
// Below pressure 0.5 it turns back into PT_PSTE, which hardens above that same value. It has no
// temperature transition, so unlike PT_PSTE it does not become PT_BRCK when heated.
void Element::Element_PSTS()
{
	Identifier = "DEFAULT_PT_PSTS";
	Name = "PSTS";
	Description = "Solid form of PSTE.";
	Colour = 0x776677;
	MenuSection = SC_HIDDEN;
	MenuVisible = 0;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 29;
	LowPressure = 0.5f;
	LowPressureTransition = PT_PSTE;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 293.15f;
}
