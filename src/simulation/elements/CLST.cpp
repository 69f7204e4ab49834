// CLST: clay dust, whose grains clump together, turn into paste with water and explode with nitroglycerin.
#include "simulation/elements/CLST.h"

#include <algorithm>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_CLST()
{
	Identifier = "DEFAULT_PT_CLST";
	Name = "CLST";
	Colour = 0xE4A4A4;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Clay dust. Produces paste when mixed with water.";
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.2f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 2;
	Hardness = 2;
	Weight = 55;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1256.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_CLST::update;
	Graphics = &Element_CLST::graphics;
	Create = &Element_CLST::create;
}

namespace
{
constexpr int SCAN_RADIUS = 2;
constexpr int PASTE_CHANCE_DENOMINATOR = 1500;
constexpr int SHADE_MAX = 6;
constexpr int SHADE_OF_ELEMENT_COLOUR = 5;
constexpr int SHADE_STEP = 16;
constexpr int64_t SHADE_LIMIT = 1024;

// Colder clay clumps more strongly.
float Stickiness(float temperature)
{
	if (temperature < 195.0f)
	{
		return 0.05f;
	}
	if (temperature < 295.0f)
	{
		return 0.015f;
	}
	if (temperature < 350.0f)
	{
		return 0.01f;
	}
	return 0.005f;
}
}

// The scan goes on after the grain changed type: a grain turned into paste or BANG still applies the rest, with
// the stickiness of its new temperature.
int Element_CLST::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	float stickiness = Stickiness(parts[i].temp);
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			switch (PmapType(entry))
			{
			case PT_WATR:
				if (random.Chance(1, PASTE_CHANCE_DENOMINATOR))
				{
					sim->CreatePart(i, x, y, PT_PSTE, -1);
					sim->KillPart(n);
					stickiness = Stickiness(parts[i].temp);
				}
				break;
			case PT_NITR:
				sim->CreatePart(i, x, y, PT_BANG, -1);
				sim->CreatePart(n, x + rx, y + ry, PT_BANG, -1);
				stickiness = Stickiness(parts[i].temp);
				break;
			case PT_CLST:
				parts[i].vx += float(rx) * stickiness;
				parts[i].vy += float(ry) * stickiness;
				break;
			default:
				break;
			}
		}
	}
	return 0;
}

int Element_CLST::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb, int&,
	int&, int&, int&)
{
	// A save may hold any tmp: beyond a shade that takes every channel out of 0..255 the renderer's limiting
	// gives the same colour, so the shade stops there rather than overflow.
	int64_t shade = std::clamp<int64_t>((int64_t(particle->tmp) - SHADE_OF_ELEMENT_COLOUR) * SHADE_STEP, -SHADE_LIMIT,
		SHADE_LIMIT);
	colr += int(shade);
	colg += int(shade);
	colb += int(shade);
	return 0;
}

void Element_CLST::create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].tmp = RandomGenerator::Instance().Between(0, SHADE_MAX);
}
