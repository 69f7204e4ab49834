// CLNE: the clone. One copy attempt per frame once it knows its element.
#include "simulation/elements/CLNE.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/CloneEmission.h"

// Registers a motionless solid with no pressure or temperature transitions, so its activity comes
// from the update callback. That callback hands the particle and its position to the shared
// cloning code, and what has been learned has to live in the particle, since the callback keeps no
// state of its own.
void Element::Element_CLNE()
{
	Identifier = "DEFAULT_PT_CLNE";
	Name = "CLNE";
	Colour = 0xFFD010;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	Description = "Clone. Duplicates any particles it touches.";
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
	Update = &Element_CLNE::update;
	CtypeDraw = &Element::ctypeDrawVariantInTmp;
}

int Element_CLNE::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	// The position map goes unused here, and the result is 0 whatever the shared helper did.
	cloning::LearnOrCopy(sim, self, x, y);
	return 0;
}
