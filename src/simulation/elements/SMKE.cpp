// SMKE: short-lived smoke, what burnt-out fire leaves behind.
#include "simulation/elements/SMKE.h"

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"

// Registers smoke as a light gas with negative gravity and gives it a fixed look. It has no update
// of its own, so its behaviour comes from these values alone. It starts at 615.15, just under the
// 625 at which it turns into FIRE, so a little extra heat relights it.
void Element::Element_SMKE()
{
	Identifier = "DEFAULT_PT_SMKE";
	Name = "SMKE";
	Description = "Smoke, created by fire.";
	Colour = 0x222222;
	MenuSection = SC_GAS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Collision = 0.0f;
	Gravity = -0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.001f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 1;
	HeatConduct = 88;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 625.0f;
	HighTemperatureTransition = PT_FIRE;
	Graphics = &Element_SMKE::graphics;
	DefaultProperties.temp = 615.15f;
}

namespace
{
constexpr int SMOKE_GREY = 55;
constexpr int SMOKE_GLOW_ALPHA = 75;
}

int Element_SMKE::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int& colr, int& colg, int& colb,
	int& firea, int& firer, int& fireg, int& fireb)
{
	colr = SMOKE_GREY;
	colg = SMOKE_GREY;
	colb = SMOKE_GREY;
	firea = SMOKE_GLOW_ALPHA;
	firer = SMOKE_GREY;
	fireg = SMOKE_GREY;
	fireb = SMOKE_GREY;
	// Assigned rather than added, so any mode set beforehand is dropped and only the blended glow
	// remains.
	pixelMode = FIRE_BLEND;
	// Nothing above reads the particle, which is why one result can be kept for all smoke.
	return 1;
}
