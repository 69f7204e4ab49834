// ANAR: anti-air, a very light dust that moves against gravity and air flow.
#include "simulation/elements/ANAR.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// A dust with negative air and gravity coefficients, whose update turns it into HFLM beside
// existing HFLM. The update scans the 3 × 3 square and converts the particle in its own slot, so
// the scan goes on with the new type until it ends or the particle is gone.
void Element::Element_ANAR()
{
	Identifier = "DEFAULT_PT_ANAR";
	Name = "ANAR";
	Colour = 0xFFFFEE;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Advection = -0.7f;
	AirDrag = -0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.1f;
	Gravity = -0.1f;
	NewtonianGravity = -1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 85;
	HeatConduct = 70;
	Description = "Anti-air. Very light dust, which behaves opposite gravity.";
	Properties = TYPE_PART;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_ANAR::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int FREEZING_CHANCE = 4;
constexpr int FLAME_LIFE_MIN = 50;
constexpr int FLAME_LIFE_MAX = 199;
constexpr float FREEZING_PRESSURE_DROP = 0.5f;
}

int Element_ANAR::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// The random draw comes last, so only HFLM neighbours use one up. The scan does not
			// stop at a hit: three hits in one update lower the pressure by 1.5, and the last
			// one's life stands.
			if ((!rx && !ry) || PmapType(entry) != PT_HFLM || !random.Chance(1, FREEZING_CHANCE))
			{
				continue;
			}
			sim->ChangePartType(i, x, y, PT_HFLM);
			bool kept = self.type != 0;
			// Drawn before the check on kept, so the random sequence advances equally whether or
			// not the particle survives.
			int life = random.Between(FLAME_LIFE_MIN, FLAME_LIFE_MAX);
			parts[PmapIndex(entry)].temp = 0.0f;
			sim->pressureMap[y / CELL][x / CELL] -= FREEZING_PRESSURE_DROP;
			// A change into a disabled HFLM removes the particle; a free slot's life links the free list.
			if (!kept)
			{
				return 1;
			}
			self.life = life;
			self.temp = 0.0f;
		}
	}
	return 0;
}
