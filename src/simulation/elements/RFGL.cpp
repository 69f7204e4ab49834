// RFGL: liquid refrigerant, which boils back into RFRG when the pressure falls.
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/RFRG.h"

// Sets up the liquid half of a pair with RFRG: the two share one update and turn into each other
// by pressure alone.
void Element::Element_RFGL()
{
	Identifier = "DEFAULT_PT_RFGL";
	Name = "RFGL";
	Description = "Liquid refrigerant.";
	Colour = 0x84C2CF;
	MenuSection = SC_LIQUID;
	MenuVisible = 0;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_DEADLY;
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
	Weight = 10;
	HeatConduct = 3;
	// RFRG has the same 2.0 as its high pressure limit, so the two limits should be changed
	// together.
	LowPressure = 2.0f;
	LowPressureTransition = PT_RFRG;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	// The shared update keeps the last pressure in tmp for both forms.
	Update = &Element_RFRG::update;
	Graphics = &Element::defaultGraphics;
}
