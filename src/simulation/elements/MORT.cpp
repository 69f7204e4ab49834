// MORT: the steam train, kept in a hidden menu section.
#include "simulation/elements/MORT.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Describes a weightless gas that gets its motion from a starting velocity, and adds one smoke
// particle above it on each update. The update reads nothing from the particle and never steers
// it.
void Element::Element_MORT()
{
	Identifier = "DEFAULT_PT_MORT";
	Name = "MORT";
	Colour = 0xE0E0E0;
	MenuVisible = 1;
	MenuSection = SC_HIDDEN_SECOND;
	Enabled = 1;
	Properties = TYPE_GAS;
	Description = "Steam Train.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 1.0f;
	Collision = -0.99f;
	Gravity = 0.0f;
	Diffusion = 0.01f;
	HotAir = 0.002f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 60;
	DefaultProperties.temp = 299.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_MORT::update;
	// A default property, so it gives the speed only at the start; the update does not renew it.
	DefaultProperties.vx = 2.0f;
}

int Element_MORT::update(Simulation* sim, int, int x, int y, int, int, Particle*, PositionMapRows)
{
	// The result is ignored: when creation is refused, that update simply leaves no smoke.
	sim->CreatePart(-1, x, y - 1, PT_SMKE, -1);
	return 0;
}
