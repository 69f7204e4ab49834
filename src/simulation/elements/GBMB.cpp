// GBMB: the gravity bomb, which sticks where it lands, pulls, then pushes hard and vanishes.
#include "simulation/elements/GBMB.h"

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Keeps the bomb's whole state in its particle's life. While life is 0, update looks for something
// to stick to; a hit starts a countdown during which it writes first a pull, then a push into the
// gravity map. The graphics callback reads the same life to choose the look.
void Element::Element_GBMB()
{
	Identifier = "DEFAULT_PT_GBMB";
	Name = "GBMB";
	Colour = 0x1144BB;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
	Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	Description = "Gravity bomb. Sticks to the first object it touches then produces a strong gravity push.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	DefaultProperties.temp = 293.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_GBMB::update;
	Graphics = &Element_GBMB::graphics;
}

namespace
{
constexpr int STUCK_LIFE = 60;
constexpr int PUSHING_LIFE = 20;
constexpr float PULL = 20.0f;
constexpr float PUSH = -80.0f;

// Judges by type alone, as the caller has already ruled out empty pixels. PT_GBMB must stay
// listed: the scan covers the bomb's own pixel, so it would otherwise stick to itself.
bool Sticks(int t)
{
	return t != PT_GBMB && t != PT_BOMB && t != PT_CLNE && t != PT_PCLN && t != PT_DMND;
}
}

int Element_GBMB::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& bomb = parts[i];
	// Skipped once the countdown runs, so later contacts can't restart it.
	if (bomb.life <= 0)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				uint32_t entry = pmap[y + dy][x + dx];
				if (entry && Sticks(PmapType(entry)))
				{
					bomb.life = STUCK_LIFE;
				}
			}
		}
	}
	if (bomb.life > PUSHING_LIFE)
	{
		// Assigned, not added, so bombs sharing a cell don't stack. Life 60 to 21 pulls, 20 to 1
		// pushes.
		sim->gravityMassMap[y / CELL][x / CELL] = PULL;
	}
	else if (bomb.life > 0)
	{
		sim->gravityMassMap[y / CELL][x / CELL] = PUSH;
	}
	return 0;
}

int Element_GBMB::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int&, int&, int&, int&,
	int&, int&, int&)
{
	pixelMode |= particle->life > 0 ? PMODE_SPARK : PMODE_FLARE;
	return 0;
}
