// SHLD3: the shield's third level, which lifts its SHLD1 neighbours and buds new shield now and then.
#include "simulation/elements/SHLD1.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Registers a hidden solid whose update walks the neighbour table shared with SHLD1 and lets the
// position map choose one rule per neighbour. Empty pixels may receive a new SHLD1, SHLD1 may
// become SHLD2, and a spark may lift the shield itself to SHLD4. The shield's life is the cooldown
// that separates these rules: SHLD1 is lifted only above 3, while sparks count only at exactly 0.
void Element::Element_SHLD3()
{
	Identifier = "DEFAULT_PT_SHLD3";
	Name = "SHD3";
	Description = "Shield lvl 3.";
	Colour = 0x444444;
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
	HighPressure = 25.0f;
	HighPressureTransition = PT_NONE;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_SHLD3::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int BUDDING_DENOMINATOR = 2500;
constexpr int SPARK_CLIMB_CHANCE = 3;
constexpr int SPARK_CLIMB_DENOMINATOR = 500;
// Above this cooldown the shield lifts its SHLD1 neighbours.
constexpr int LIFTING_LIFE = 3;
}

// The scan keeps SHLD3's rules after the shield has changed level; it ends only if the shield is gone.
int Element_SHLD3::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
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
			if (random.Chance(1, BUDDING_DENOMINATOR))
			{
				int n = sim->CreatePart(-1, nx, ny, PT_SHLD1);
				if (n >= 0)
				{
					parts[n].life = Element_SHLD1::COOLDOWN;
					// Budding costs a level: the parent drops to SHLD2, but only once the new
					// particle exists, so a failed creation changes nothing.
					sim->ChangePartType(i, x, y, PT_SHLD2);
				}
			}
		}
		else if (t == PT_SHLD1 && self.life > LIFTING_LIFE)
		{
			int n = PmapIndex(entry);
			sim->ChangePartType(n, nx, ny, PT_SHLD2);
			// The change may leave no particle behind, so the cooldown is written only while the
			// slot still has a type.
			if (parts[n].type)
			{
				parts[n].life = Element_SHLD1::COOLDOWN;
			}
		}
		else if (t == PT_SPRK && self.life == 0)
		{
			if (random.Chance(SPARK_CLIMB_CHANCE, SPARK_CLIMB_DENOMINATOR))
			{
				sim->ChangePartType(i, x, y, PT_SHLD4);
				if (self.type)
				{
					self.life = Element_SHLD1::COOLDOWN;
				}
			}
			// Runs for each spark met at life 0, whether or not the 3 in 500 climb succeeded.
			Element_SHLD1::fillAroundSpark(sim, nx, ny, true);
		}
		if (!self.type)
		{
			return 1;
		}
	}
	return 0;
}
