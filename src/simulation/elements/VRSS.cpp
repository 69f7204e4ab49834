// VRSS: the solid form of the virus, below 305 K.
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/VIRS.h"

// Configures the cold virus form, which shares its update with VIRS and melts into it at 305 K.
// That limit must match the lower limit of VIRS and SOLID_BELOW, by which newly infected particles
// choose their form.
void Element::Element_VRSS()
{
	Identifier = "DEFAULT_PT_VRSS";
	Name = "VRSS";
	Description = "Solid Virus. Turns everything it touches into virus.";
	Colour = 0xD408CD;
	MenuSection = SC_SOLIDS;
	MenuVisible = 0;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_DEADLY;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 305.0f;
	HighTemperatureTransition = PT_VIRS;
	Update = &Element_VIRS::update;
	Graphics = &Element_VRSS::graphics;
	DefaultProperties.temp = 295.15f;
	// A neighbour infected while this is still 250 starts at 251.
	DefaultProperties.pavg1 = 250.0f;
}

int Element_VRSS::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int&, int&, int&,
	int&)
{
	// Adds to the mode already set, so the ordinary pixel is still drawn.
	pixelMode |= NO_DECO;
	return 1;
}
