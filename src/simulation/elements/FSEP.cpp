// FSEP: fuse grains that burn slowly into plasma like FUSE.
#include "simulation/elements/FSEP.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FUSE.h"
#include "simulation/elements/TypesAround.h"

// Defines a falling grain whose life is both its state and its burning clock, using the limits
// shared with FUSE. Above 40 it waits for a spark or enough heat, which set life to 39; from there
// update counts down and throws out plasma, and at 0 the grain itself becomes plasma. At exactly
// 40 it neither burns nor ignites.
void Element::Element_FSEP()
{
	Identifier = "DEFAULT_PT_FSEP";
	Name = "FSEP";
	Colour = 0x63AD5F;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_PART;
	Description = "Fuse Vuzido. Burns slowly like FUSE.";
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 70;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	DefaultProperties.life = 50;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_FSEP::update;
}

namespace
{
constexpr int PUFF_CHANCE = 10;
constexpr int PLASMA_LIFE = 50;
constexpr double IGNITION_TEMPERATURE = 673.15;
constexpr int IGNITION_CHANCE = 15;
}

int Element_FSEP::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& grain = parts[i];
	if (grain.life <= 0)
	{
		if (sim->CreatePart(i, x, y, PT_PLSM) == i)
		{
			parts[i].life = PLASMA_LIFE;
		}
		return 1;
	}
	if (grain.life < FUSE_INERT)
	{
		// The element lacks PROP_LIFE_DEC, so this is its clock: a grain lit at 39 burns for 39
		// updates, giving about four puffs at 1 in 10, and is replaced on the next.
		grain.life--;
		if (random.Chance(1, PUFF_CHANCE))
		{
			int dy = random.Between(-1, 1);
			int dx = random.Between(-1, 1);
			int plasma = sim->CreatePart(-1, x + dx, y + dy, PT_PLSM);
			if (plasma >= 0)
			{
				parts[plasma].life = PLASMA_LIFE;
			}
		}
		return 0;
	}
	// Only a grain above the inert life ignites, and only sparks count while it is cool: without either, the scan
	// below draws nothing and changes nothing.
	bool hot = double(grain.temp) >= IGNITION_TEMPERATURE;
	if (grain.life <= FUSE_INERT || (!hot && !neighbourhood::AnyTypeInSquareOfTwo(pmap, x, y, {PT_SPRK})))
	{
		return 0;
	}
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// Empty pixels give no draw, so even a hot grain can't ignite with nothing around it.
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			bool counts = PmapType(entry) == PT_SPRK || hot;
			// Testing life again ends the draws once one has lit the grain. A hot grain with all
			// 24 neighbours occupied lights in about 81 of 100 updates.
			if (counts && grain.life > FUSE_INERT && random.Chance(1, IGNITION_CHANCE))
			{
				grain.life = FUSE_LIT;
			}
		}
	}
	return 0;
}
