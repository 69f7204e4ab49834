// ACEL: an accelerator, a solid that speeds up the particles touching its sides.
#include "simulation/elements/ACEL.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Sets up a solid that multiplies the velocity of movable particles on its four sides. On each
// update life becomes a factor, the side scan applies it and records in tmp whether it found
// anything, and the drawing callback reads tmp to add the glow.
void Element::Element_ACEL()
{
	Identifier = "DEFAULT_PT_ACEL";
	Name = "ACEL";
	Colour = 0x0099CC;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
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
	Description = "Accelerator, speeds up nearby elements.";
	Properties = TYPE_SOLID;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_ACEL::update;
	Graphics = &Element_ACEL::graphics;
}

namespace
{
// life 0 gives 1.1; from 1 to 1000 the multiplier is 1 + life / 100; above it stays at 11.
constexpr float UNSET_MULTIPLIER = 1.1f;
constexpr int STRONGEST_LIFE = 1000;
constexpr float MULTIPLIER_PER_LIFE = 0.01f;
constexpr float STRONGEST_MULTIPLIER = 11.0f;
constexpr int MOVABLE = TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY;

// Left, up, down, right.
constexpr int SIDES = 4;
constexpr int SIDE_X[SIDES] = {-1, 0, 0, 1};
constexpr int SIDE_Y[SIDES] = {0, -1, 1, 0};

// Life 50 gives 1.5 and life 1000 gives 11, so the cap joins without a jump. Life 1 gives 1.01,
// weaker than the 1.1 of an unset life, and a negative life gives exactly 1.
float Multiplier(int life)
{
	if (life == 0)
	{
		return UNSET_MULTIPLIER;
	}
	if (life > STRONGEST_LIFE)
	{
		return STRONGEST_MULTIPLIER;
	}
	return 1.0f + MULTIPLIER_PER_LIFE * float(std::max(life, 0));
}
}

int Element_ACEL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	scaleSideVelocities(sim, i, x, y, Multiplier(parts[i].life), parts, pmap);
	return 0;
}

void Element_ACEL::scaleSideVelocities(Simulation* sim, int i, int x, int y, float factor, Particle* parts,
	PositionMapRows pmap)
{
	Particle& self = parts[i];
	// Cleared on every scan, or the glow would outlast the contact.
	self.tmp = 0;
	for (int k = 0; k < SIDES; k++)
	{
		int nx = x + SIDE_X[k];
		int ny = y + SIDE_Y[k];
		uint32_t entry = pmap[ny][nx];
		// Photons are looked up only where pmap is empty, so one passing over another particle is
		// not accelerated.
		if (!entry)
		{
			entry = sim->photons[ny][nx];
		}
		if (!entry || !(sim->elements[PmapType(entry)].Properties & MOVABLE))
		{
			continue;
		}
		Particle& neighbour = parts[PmapIndex(entry)];
		// Scaling both components keeps the direction; two accelerators at 1.1 touching one
		// particle give 1.21.
		neighbour.vx *= factor;
		neighbour.vy *= factor;
		self.tmp = 1;
	}
}

int Element_ACEL::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int&, int&, int&, int&, int&,
	int&, int&)
{
	if (particle->tmp)
	{
		pixelMode |= PMODE_GLOW;
	}
	return 0;
}
