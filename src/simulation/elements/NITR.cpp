// NITR: nitroglycerin, a liquid explosive that goes off under pressure or heat.
#include "simulation/Element.h"
#include "simulation/MenuSection.h"

// Fills in the record of a liquid without an update. Only the heat limit is spelled out as a
// transition; Flammable and Explosive are plain values for the code that handles burning and
// pressure.
void Element::Element_NITR()
{
	Identifier = "DEFAULT_PT_NITR";
	Name = "NITR";
	Colour = 0x20E010;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_LIQUID;
	Description = "Nitroglycerin. Pressure sensitive explosive. Mix with CLST to make TNT.";
	Advection = 0.5f;
	AirDrag = 0.02f;
	AirLoss = 0.92f;
	Loss = 0.97f;
	Collision = 0.0f;
	Gravity = 0.2f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 1000;
	Explosive = 2;
	Meltable = 0;
	Hardness = 3;
	Weight = 23;
	HeatConduct = 50;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x7C000;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// About 400 °C, where the liquid turns into fire directly.
	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;
	Graphics = &Element::defaultGraphics;
}
