// FRZZ: freeze vuzido, which turns a water neighbour into freeze water and is used up doing so.
#include "simulation/elements/FRZZ.h"

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines a powder that draws once for each water neighbour until one draw succeeds, turns that
// neighbour into FRZW and then removes itself. Without water it changes only through its
// transitions: to snow under pressure, to ice when very cold and to FRZW above 273.15.
void Element::Element_FRZZ()
{
	Identifier = "DEFAULT_PT_FRZZ";
	Name = "FRZZ";
	Colour = 0xC0E0FF;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Freeze vuzido. When melted, forms ice that always cools. Spreads with regular water.";
	Advection = 0.7f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.9f;
	Collision = -0.1f;
	Gravity = 0.05f;
	Diffusion = 0.01f;
	HotAir = -0.00005f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 50;
	HeatConduct = 46;
	DefaultProperties.temp = 253.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 1.8f;
	HighPressureTransition = PT_SNOW;
	LowTemperature = 50.0f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 273.15f;
	HighTemperatureTransition = PT_FRZW;
	Update = &Element_FRZZ::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int FREEZING_CHANCE_DENOMINATOR = 20;
constexpr int FREEZE_WATER_LIFE = 100;
}

int Element_FRZZ::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// Each water neighbour has a 1 in 20 chance, so a grain surrounded by eight reacts in
			// about 34 of 100 updates.
			if ((!rx && !ry) || PmapType(entry) != PT_WATR || !random.Chance(1, FREEZING_CHANCE_DENOMINATOR))
			{
				continue;
			}
			int n = PmapIndex(entry);
			sim->ChangePartType(n, x + rx, y + ry, PT_FRZW);
			if (parts[n].type)
			{
				// Full life gives the new freeze water no chance of freezing by age at first.
				parts[n].life = FREEZE_WATER_LIFE;
			}
			sim->KillPart(i);
			// Leaves at once, since the grain is gone and may convert only one neighbour.
			return 1;
		}
	}
	return 0;
}
