// ISZS: the solid form of isotope Z, which decays into photons under negative pressure as the liquid does.
#include "simulation/elements/ISZS.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/IsotopeDecay.h"

// Sets up the solid form of the isotope, whose update calls the same decay routine as the liquid,
// so a change to that routine affects both. Heat past 300 turns it into PT_ISOZ.
void Element::Element_ISZS()
{
	Identifier = "DEFAULT_PT_ISZS";
	Name = "ISZS";
	Colour = 0x662089;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Solid form of ISOZ, slowly decays into PHOT.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = -0.0007f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	// This lies below the 160 at which the liquid freezes, so new solid starts well inside its own
	// range.
	DefaultProperties.temp = 140.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 300.0f;
	HighTemperatureTransition = PT_ISOZ;
	Update = &Element_ISZS::update;
	Graphics = &Element::defaultGraphics;
}

int Element_ISZS::update(Simulation* sim, int i, int x, int y, int, int, Particle*, PositionMapRows)
{
	// Weak suction does nothing: pressure -0.2 times -4 is 0.8, which truncates to a chance of 0.
	isotope::Decay(sim, i, x, y);
	return 0;
}
