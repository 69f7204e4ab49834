// SHLD1: the shield's first level, the only one in the menu; sparks make it grow and climb.
#include "simulation/elements/SHLD1.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up the lowest shield level and the growth helper that SHLD2 also uses. The update visits
// eight neighbours: a spark may lift the shield to SHLD2 and makes new shield grow around the
// spark, and SHLD3 may pull it up. Life serves as the cooldown between reactions to sparks.
void Element::Element_SHLD1()
{
	Identifier = "DEFAULT_PT_SHLD1";
	Name = "SHLD";
	Description = "Shield, spark it to grow.";
	Colour = 0xAAAAAA;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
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
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	// Above this pressure the shield vanishes; SHLD2 holds until 15.
	HighPressure = 7.0f;
	HighPressureTransition = PT_NONE;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_SHLD1::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
// 11 in 40 is 27.5 % for each spark, so two sparks in one scan give about 47 %.
constexpr int SPARK_CLIMB_CHANCE = 11;
constexpr int SPARK_CLIMB_DENOMINATOR = 40;
constexpr int PULLED_UP_CHANCE = 2;
constexpr int PULLED_UP_DENOMINATOR = 5;
}

void Element_SHLD1::fillAroundSpark(Simulation* sim, int sx, int sy, bool withCooldown)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			// The map is read afresh for each pixel, so occupied ones, the spark's own included,
			// are left alone.
			if (sim->pmap[sy + dy][sx + dx])
			{
				continue;
			}
			int n = sim->CreatePart(-1, sx + dx, sy + dy, PT_SHLD1);
			// CreatePart can fail with a negative number, which must not be used as an index.
			if (withCooldown && n >= 0)
			{
				sim->parts[n].life = COOLDOWN;
			}
		}
	}
}

// The scan keeps SHLD1's rules after the shield has climbed; it ends only if the shield is gone.
int Element_SHLD1::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	for (int k = 0; k < NEIGHBOURS; k++)
	{
		int nx = x + NEIGHBOUR_X[k];
		int ny = y + NEIGHBOUR_Y[k];
		uint32_t entry = pmap[ny][nx];
		int t = entry ? PmapType(entry) : 0;
		if (t == PT_SPRK && self.life == 0)
		{
			if (random.Chance(SPARK_CLIMB_CHANCE, SPARK_CLIMB_DENOMINATOR))
			{
				sim->ChangePartType(i, x, y, PT_SHLD2);
				if (!self.type)
				{
					return 1;
				}
				// A life above 0 also shuts out the remaining sparks of this scan.
				self.life = COOLDOWN;
			}
			// Growth does not depend on the climb: a spark that fails the draw still adds shield.
			fillAroundSpark(sim, nx, ny, false);
		}
		else if (t == PT_SHLD3 && random.Chance(PULLED_UP_CHANCE, PULLED_UP_DENOMINATOR))
		{
			sim->ChangePartType(i, x, y, PT_SHLD2);
			if (!self.type)
			{
				return 1;
			}
			// This branch does not test life, so SHLD3 can pull a shield up during its cooldown.
			self.life = COOLDOWN;
		}
	}
	return 0;
}
