// SNOW: light grains of frozen liquid that melt back into it, and dissolve where they touch salt.
#include "simulation/elements/SNOW.h"

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_SNOW()
{
	Identifier = "DEFAULT_PT_SNOW";
	Name = "SNOW";
	Description = "Light particles. Created when ICE breaks under pressure.";
	Colour = 0xC0E0FF;
	MenuSection = SC_VUZIDOS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART | PROP_NEUTPASS;
	Advection = 0.7f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.9f;
	Collision = -0.1f;
	Gravity = 0.05f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.01f;
	HotAir = -0.00005f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	PhotonReflectWavelengths = 0x3FFFFFF;
	Weight = 50;
	HeatConduct = 46;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 252.05f;
	HighTemperatureTransition = ST;
	Update = &Element_SNOW::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 265.15f;
}

namespace
{
constexpr float FREEZE_WATER_COOLING = 1.0f;
constexpr int DISSOLVING_CHANCE = 333;
}

int Element_SNOW::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.ctype == PT_FRZW)
	{
		self.temp = ClampFloat(self.temp - FREEZE_WATER_COOLING, MIN_TEMP, MAX_TEMP);
	}
	// Only salt and salt water dissolve snow, and nothing is drawn without one of them around.
	if (!neighbourhood::AnyTypeInSquareOfOne(pmap, x, y, {PT_SALT, PT_SLTW}))
	{
		return 0;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int rt = PmapType(entry);
			if ((rt == PT_SALT || rt == PT_SLTW) && random.Chance(1, DISSOLVING_CHANCE))
			{
				// Both changes are made even once the snow is salt water itself: the neighbour still dissolves.
				sim->ChangePartType(i, x, y, PT_SLTW);
				sim->ChangePartType(PmapIndex(entry), x + rx, y + ry, PT_SLTW);
			}
		}
	}
	return 0;
}
