// PVOD: the powered void; life 10 is on, 1..9 switching off, 0 off. The move rules destroy what enters it.
#include "simulation/elements/PVOD.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_PVOD()
{
	Identifier = "DEFAULT_PT_PVOD";
	Name = "PVOD";
	Description = "Powered VOID. When activated, destroys entering particles.";
	Colour = 0x792020;
	MenuSection = SC_POWERED;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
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
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PVOD::update;
	Graphics = &Element_PVOD::graphics;
}

namespace
{
constexpr int POWER_ON = 10;
constexpr int TURNING_OFF = 9;
constexpr int SCAN_RADIUS = 2;
constexpr int GLOW_STEP = 16;

void TouchSpark(int& life, const Particle& spark)
{
	if (spark.life < 1 || spark.life > 3)
	{
		return;
	}
	if (spark.ctype == PT_PSCN)
	{
		life = POWER_ON;
	}
	else if (spark.ctype == PT_NSCN)
	{
		life = TURNING_OFF;
	}
}

void TouchVoid(int& life, const Particle& other)
{
	if (life == POWER_ON && other.life >= 1 && other.life <= TURNING_OFF)
	{
		life = TURNING_OFF;
	}
	else if (life == 0 && other.life == POWER_ON)
	{
		life = POWER_ON;
	}
}
}

int Element_PVOD::update(Simulation*, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	int& life = parts[i].life;
	if (life != POWER_ON && life > 0)
	{
		life--;
	}
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if (!dx && !dy)
			{
				continue;
			}
			if (PmapType(entry) == PT_SPRK)
			{
				TouchSpark(life, parts[PmapIndex(entry)]);
			}
			else if (PmapType(entry) == PT_PVOD)
			{
				TouchVoid(life, parts[PmapIndex(entry)]);
			}
		}
	}
	return 0;
}

int Element_PVOD::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int&, int&, int&, int&,
	int&, int&)
{
	colr += std::min(particle->life, POWER_ON) * GLOW_STEP;
	return 0;
}
