// SHLD2: the shield's second level, which fills its surroundings with new shield after each climb.
#include "simulation/elements/SHLD1.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up the middle shield level, whose life decides what it does. While life runs, it fills
// empty neighbours with SHLD1; at 0 it answers sparks by growing and perhaps climbing to SHLD3.
// SHLD4 beside it can pull it up in either state.
void Element::Element_SHLD2()
{
	Identifier = "DEFAULT_PT_SHLD2";
	Name = "SHD2";
	Description = "Shield lvl 2.";
	Colour = 0x777777;
	MenuSection = SC_HIDDEN_SECOND;
	MenuVisible = 0;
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
	HighPressure = 15.0f;
	HighPressureTransition = PT_NONE;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_SHLD2::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
// 1 in 8 is 12.5 %, less than half the chance SHLD1 has to climb.
constexpr int SPARK_CLIMB_DENOMINATOR = 8;
constexpr int PULLED_UP_CHANCE = 2;
constexpr int PULLED_UP_DENOMINATOR = 5;
}

// The scan keeps SHLD2's rules after the shield has climbed; it ends only if the shield is gone.
int Element_SHLD2::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	for (int k = 0; k < Element_SHLD1::NEIGHBOURS; k++)
	{
		int nx = x + Element_SHLD1::NEIGHBOUR_X[k];
		int ny = y + Element_SHLD1::NEIGHBOUR_Y[k];
		uint32_t entry = pmap[ny][nx];
		int t = entry ? PmapType(entry) : 0;
		if (!entry)
		{
			if (self.life > 0)
			{
				// Shield made here gets no cooldown, unlike that made around a spark below. The
				// result is unused, so a failed creation just leaves the pixel empty.
				sim->CreatePart(-1, nx, ny, PT_SHLD1);
			}
		}
		else if (t == PT_SPRK && self.life == 0)
		{
			if (random.Chance(1, SPARK_CLIMB_DENOMINATOR))
			{
				sim->ChangePartType(i, x, y, PT_SHLD3);
				if (!self.type)
				{
					return 1;
				}
				// This takes effect within the same scan: after a climb at k = 0, an empty pixel
				// at k = 7 is filled by the branch above.
				self.life = Element_SHLD1::COOLDOWN;
			}
			Element_SHLD1::fillAroundSpark(sim, nx, ny, true);
		}
		else if (t == PT_SHLD4 && random.Chance(PULLED_UP_CHANCE, PULLED_UP_DENOMINATOR))
		{
			sim->ChangePartType(i, x, y, PT_SHLD3);
			if (!self.type)
			{
				return 1;
			}
			self.life = Element_SHLD1::COOLDOWN;
		}
	}
	return 0;
}
