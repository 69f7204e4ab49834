// FOG: a cold gas that settles back into rime on solid surfaces unless sparks keep it stirred.
#include "simulation/elements/FOG.h"

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StoredUnits.h"

void Element::Element_FOG()
{
	Identifier = "DEFAULT_PT_FOG";
	Name = "FOG";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS | PROP_LIFE_DEC;
	Description = "Fog, created when an electric current is passed through RIME.";
	Advection = 0.8f;
	AirDrag = 0.0f;
	AirLoss = 0.4f;
	Loss = 0.7f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 0.99f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 1;
	HeatConduct = 100;
	DefaultProperties.temp = 243.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 373.15f;
	HighTemperatureTransition = PT_WTRV;
	Update = &Element_FOG::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int SETTLING_CHANCE_DENOMINATOR = 10;
constexpr int SPARK_STIRRING_MAX = 19;

bool IsClone(int t)
{
	return t == PT_CLNE || t == PT_PCLN;
}
}

int Element_FOG::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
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
			if ((sim->elements[rt].Properties & TYPE_SOLID) && random.Chance(1, SETTLING_CHANCE_DENOMINATOR) &&
				parts[i].life == 0 && !IsClone(rt))
			{
				sim->ChangePartType(i, x, y, PT_RIME);
			}
			if (rt == PT_SPRK && parts[i].type)
			{
				parts[i].life = units::Saturated(int64_t(parts[i].life) + random.Between(0, SPARK_STIRRING_MAX));
			}
		}
	}
	return 0;
}
