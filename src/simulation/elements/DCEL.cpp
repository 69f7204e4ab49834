// DCEL: the decelerator.
#include "simulation/elements/DCEL.h"
#include "simulation/elements/ACEL.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Registers the decelerator and turns its life into a velocity factor. The update hands that
// factor to the scaling routine shared with ACEL, so what differs here is how the factor is
// chosen. The graphics callback reads tmp to decide on the glow.
void Element::Element_DCEL()
{
	Identifier = "DEFAULT_PT_DCEL";
	Name = "DCEL";
	Colour = 0x99CC00;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Decelerator, slows down nearby elements.";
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
	Update = &Element_DCEL::update;
	Graphics = &Element_DCEL::graphics;
}

namespace
{
constexpr float DEFAULT_FACTOR = 1.0f / 1.1f;
constexpr int STOPPING_LIFE = 100;
constexpr float PERCENT = 0.01f;
constexpr int MOVABLE = TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY;
// Life is read as the percentage of speed taken away: 30 gives 0.7 and 100 gives 0. Zero means
// unset and gives about 0.909, a stronger brake than life 1 with its 0.99. Above 100 the result
// stays 0, since a negative factor would reverse the particles; a negative life is clamped to 0
// and gives 1, no braking.
float FactorOf(int life)
{
	if (!life)
	{
		return DEFAULT_FACTOR;
	}
	if (life > STOPPING_LIFE)
	{
		return 0.0f;
	}
	return 1.0f - std::max(life, 0) * PERCENT;
}
}

int Element_DCEL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Element_ACEL::scaleSideVelocities(sim, i, x, y, FactorOf(parts[i].life), parts, pmap);
	return 0;
}

int Element_DCEL::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int&, int&, int&, int&,
	int&, int&, int&)
{
	if (particle->tmp)
	{
		pixelMode |= PMODE_GLOW;
	}
	return 0;
}
