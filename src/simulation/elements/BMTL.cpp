// BMTL: breakable metal; tmp above 1 spreads the breaking, 1 is weakened, 0 sound.
#include "simulation/elements/BMTL.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_BMTL()
{
	Identifier = "DEFAULT_PT_BMTL";
	Name = "BMTL";
	Colour = 0x505070;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	Description = "Breakable metal. Common conductive building material, can melt and break under pressure.";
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
	Meltable = 1;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 1.0f;
	HighPressureTransition = ST;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1273.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_BMTL::update;
}

namespace
{
constexpr int WEAKENED = 1;
constexpr int SPREAD_CHANCE = 100;
constexpr int CRUMBLE_CHANCE = 1000;
constexpr int STRONG_SPREAD = 7;
constexpr int STRENGTH_LOSS_MAX = 4;

void Spread(Simulation* sim, Particle& self, int x, int y, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			int t = PmapType(entry);
			if ((!dx && !dy) || (t != PT_METL && t != PT_IRON) || !random.Chance(1, SPREAD_CHANCE))
			{
				continue;
			}
			int n = PmapIndex(entry);
			sim->ChangePartType(n, x + dx, y + dy, PT_BMTL);
			Particle& other = sim->parts[n];
			if (self.tmp > STRONG_SPREAD)
			{
				int strength = self.tmp - random.Between(0, STRENGTH_LOSS_MAX);
				if (other.type)
				{
					other.tmp = strength;
				}
				continue;
			}
			self.tmp = WEAKENED;
			if (other.type)
			{
				other.tmp = WEAKENED;
			}
		}
	}
}
}

int Element_BMTL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.tmp > WEAKENED)
	{
		self.tmp--;
		Spread(sim, self, x, y, pmap);
	}
	else if (self.tmp == WEAKENED && RandomGenerator::Instance().Chance(1, CRUMBLE_CHANCE))
	{
		self.tmp = 0;
		sim->ChangePartType(i, x, y, PT_BRMT);
	}
	return 0;
}
