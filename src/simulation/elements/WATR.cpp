// WATR: water, which dissolves salt, puts out fire and flares up with rubidium.
#include "simulation/elements/WATR.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_WATR()
{
	Identifier = "DEFAULT_PT_WATR";
	Name = "WATR";
	Description = "Water. Conducts electricity, freezes, and extinguishes fires.";
	Colour = 0x2030D0;
	MenuSection = SC_LIQUID;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 30;
	HeatConduct = 29;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;
	Update = &Element_WATR::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 293.15f;
}

namespace
{
constexpr float RUBIDIUM_REACTION_TEMPERATURE = 285.15f;
constexpr int RUBIDIUM_FLARE_CHANCE = 100;
constexpr int RUBIDIUM_FLARE_LIFE = 4;
constexpr int QUENCHING_LOSS_CHANCE = 30;
constexpr int SALT_DISSOLVING_CHANCE = 50;
constexpr int SALT_USED_UP_CHANCE = 3;
constexpr int SALT_WATER_MIXING_CHANCE = 2000;
}

bool Element_WATR::isQuenchableFire(const Simulation* sim, int n)
{
	const Particle& fire = sim->parts[n];
	return fire.type == PT_FIRE && fire.ctype != PT_WATR;
}

bool Element_WATR::quenchFire(Simulation* sim, int i, int n)
{
	sim->KillPart(n);
	if (!RandomGenerator::Instance().Chance(1, QUENCHING_LOSS_CHANCE))
	{
		return false;
	}
	sim->KillPart(i);
	return true;
}

void Element_WATR::rubidiumFlare(Simulation* sim, int i, int x, int y)
{
	if (!RandomGenerator::Instance().Chance(1, RUBIDIUM_FLARE_CHANCE))
	{
		return;
	}
	sim->ChangePartType(i, x, y, PT_FIRE);
	// A change into a disabled FIRE removes the particle; its free slot's life must stay the free-list link.
	if (sim->parts[i].type)
	{
		sim->parts[i].life = RUBIDIUM_FLARE_LIFE;
		sim->parts[i].ctype = PT_WATR;
	}
}

int Element_WATR::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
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
			int n = PmapIndex(entry);
			int rt = PmapType(entry);
			if (rt == PT_SALT)
			{
				if (random.Chance(1, SALT_DISSOLVING_CHANCE))
				{
					sim->ChangePartType(i, x, y, PT_SLTW);
					if (random.Chance(1, SALT_USED_UP_CHANCE))
					{
						sim->ChangePartType(n, x + rx, y + ry, PT_SLTW);
					}
				}
			}
			else if (rt == PT_RBDM || rt == PT_LRBD)
			{
				if (sim->legacyEnable || parts[i].temp > RUBIDIUM_REACTION_TEMPERATURE)
				{
					rubidiumFlare(sim, i, x, y);
				}
			}
			else if (isQuenchableFire(sim, n))
			{
				if (quenchFire(sim, i, n))
				{
					return 1;
				}
			}
			else if (rt == PT_SLTW && random.Chance(1, SALT_WATER_MIXING_CHANCE))
			{
				sim->ChangePartType(i, x, y, PT_SLTW);
			}
		}
	}
	return 0;
}
