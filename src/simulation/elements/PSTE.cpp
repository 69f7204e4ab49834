// PSTE: colloid, a liquid that hardens into PSTS under pressure.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the property record of a falling liquid that has no update of its own and changes only
// through its transitions. Above pressure 0.5 it becomes PT_PSTS, whose low pressure limit is the
// same 0.5, so the two limits should be changed together. Above 747 K it becomes PT_BRCK.
void Element::Element_PSTE()
{
	Identifier = "DEFAULT_PT_PSTE";
	Name = "PSTE";
	Description = "Colloid, Hardens under pressure.";
	Colour = 0xAA99AA;
	MenuSection = SC_LIQUID;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_LIQUID;
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 31;
	HeatConduct = 29;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 0.5f;
	HighPressureTransition = PT_PSTS;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 747.0f;
	HighTemperatureTransition = PT_BRCK;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 293.15f;
}
