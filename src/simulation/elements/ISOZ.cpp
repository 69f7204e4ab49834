// ISOZ: isotope Z, a radioactive liquid that decays into photons under negative pressure.
#include "simulation/elements/ISOZ.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/IsotopeDecay.h"

// Sets up a radioactive liquid whose update is the decay routine it shares with its solid form.
// That routine needs two draws to succeed, a fixed 1 in 200 and one that grows with suction,
// before it turns the slot into a moving photon.
void Element::Element_ISOZ()
{
	Identifier = "DEFAULT_PT_ISOZ";
	Name = "ISOZ";
	Colour = 0xAA30D0;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_NEUTPENETRATE;
	Description = "Isotope-Z. Radioactive liquid, decays into photons when touching PHOT or under negative pressure.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 24;
	HeatConduct = 29;
	DefaultProperties.temp = 293.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 160.0f;
	// The solid melts only past 300, so between 160 and 300 each form stays as it is.
	LowTemperatureTransition = PT_ISZS;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_ISOZ::update;
	Graphics = &Element::defaultGraphics;
}

int Element_ISOZ::update(Simulation* sim, int i, int x, int y, int, int, Particle*, PositionMapRows)
{
	// At pressure -10 the second draw is 40 in 1000, which makes about one decay in 5000 updates.
	isotope::Decay(sim, i, x, y);
	return 0;
}
