// IRON: a conducting metal that rusts into broken metal next to salt, water and oxygen.
#include "simulation/elements/IRON.h"

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a conducting metal and the update that corrodes it. Iron whose life is not 0 is left
// alone; otherwise the three-by-three square is walked and Rusts draws for each particle found
// there. The first success turns the iron into PT_BMTL with a random tmp and ends the call. More
// corrosive neighbours mean more draws, so the iron rusts sooner.
void Element::Element_IRON()
{
	Identifier = "DEFAULT_PT_IRON";
	Name = "IRON";
	Colour = 0x707070;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	Description = "Rusts with salt, can be used for electrolysis of WATR.";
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
	Hardness = 50;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_IRON::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int RUST_TMP_MIN = 20;
constexpr int RUST_TMP_MAX = 29;
constexpr int SALT_RUST_CHANCE_DENOMINATOR = 47;
constexpr int SALT_WATER_RUST_CHANCE_DENOMINATOR = 67;
constexpr int OXYGEN_RUST_CHANCE_DENOMINATOR = 250;
constexpr int WATER_RUST_CHANCE_DENOMINATOR = 1200;

// The draw of whether neighbour element rt rusts the iron this time; liquid oxygen always does, drawing nothing.
bool Rusts(int rt, RandomGenerator& random)
{
	switch (rt)
	{
	case PT_SALT:
		return random.Chance(1, SALT_RUST_CHANCE_DENOMINATOR);
	case PT_SLTW:
		return random.Chance(1, SALT_WATER_RUST_CHANCE_DENOMINATOR);
	case PT_O2:
		return random.Chance(1, OXYGEN_RUST_CHANCE_DENOMINATOR);
	case PT_WATR:
		// Each neighbour draws separately: one water particle rusts the iron about once in 1200
		// updates, three about once in 400.
		return random.Chance(1, WATER_RUST_CHANCE_DENOMINATOR);
	case PT_LO2:
		return true;
	default:
		return false;
	}
}
}

int Element_IRON::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	// PROP_LIFE_DEC runs life down, so a positive life only puts the rusting off.
	if (parts[i].life != 0)
	{
		return 0;
	}
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// Neighbours that cannot rust iron use up no random number.
			if (!entry || !Rusts(PmapType(entry), random))
			{
				continue;
			}
			sim->ChangePartType(i, x, y, PT_BMTL);
			int tmp = random.Between(RUST_TMP_MIN, RUST_TMP_MAX);
			// The change may leave the slot empty, type 0, and then tmp must not be written.
			if (parts[i].type)
			{
				parts[i].tmp = tmp;
			}
			// Particle i is no longer iron, so a further success must not change it again.
			return 0;
		}
	}
	return 0;
}
