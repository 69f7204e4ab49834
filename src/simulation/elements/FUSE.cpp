// FUSE: a solid cord that burns slowly into plasma and crumbles into FSEP under pressure.
#include "simulation/elements/FUSE.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines a solid with two independent countdowns that share the same limits: life for burning and
// tmp for crumbling. Sparks or heat start the first, which ends in plasma; pressure starts the
// second, which ends in FSEP. Both can run at once, and whichever reaches 0 first decides what the
// cord becomes.
void Element::Element_FUSE()
{
	Identifier = "DEFAULT_PT_FUSE";
	Name = "FUSE";
	Colour = 0x0A5706;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Burns slowly. Ignites at somewhat high temperatures or with electricity.";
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
	Meltable = 0;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 200;
	DefaultProperties.temp = 295.15f;
	DefaultProperties.life = 50;
	DefaultProperties.tmp = 50;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_FUSE::update;
}

namespace
{
constexpr int PUFF_CHANCE = 100;
constexpr int PLASMA_LIFE = 50;
constexpr float CRUMBLING_PRESSURE = 2.7f;
constexpr double IGNITION_TEMPERATURE = 973.15;
constexpr int HEAT_IGNITION_CHANCE = 20;

void PuffPlasma(Simulation* sim, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int dy = random.Between(-1, 1);
	int dx = random.Between(-1, 1);
	int plasma = sim->CreatePart(-1, x + dx, y + dy, PT_PLSM);
	// A negative index means no plasma was created, and the puff is lost.
	if (plasma >= 0)
	{
		sim->parts[plasma].life = PLASMA_LIFE;
	}
}

void Ignite(Particle& fuse)
{
	// Keeps a burning cord from being relit: a spark beside it would otherwise set life back to 39
	// on each update and it would never burn out.
	if (fuse.life > FUSE_INERT)
	{
		fuse.life = FUSE_LIT;
	}
}
}

int Element_FUSE::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& fuse = parts[i];
	if (fuse.life <= 0)
	{
		if (sim->CreatePart(i, x, y, PT_PLSM) == i)
		{
			parts[i].life = PLASMA_LIFE;
		}
		return 1;
	}
	if (fuse.life < FUSE_INERT)
	{
		fuse.life--;
		if (random.Chance(1, PUFF_CHANCE))
		{
			PuffPlasma(sim, x, y);
		}
	}
	// Pressure is needed only to start the crumbling. Once tmp is 39 this test fails and the count
	// runs on even if the pressure drops; at exactly 40 tmp stays put.
	if (sim->pressureMap[y / CELL][x / CELL] > CRUMBLING_PRESSURE && fuse.tmp > FUSE_INERT)
	{
		fuse.tmp = FUSE_LIT;
	}
	else if (fuse.tmp <= 0)
	{
		sim->CreatePart(i, x, y, PT_FSEP);
		return 1;
	}
	else if (fuse.tmp < FUSE_INERT)
	{
		fuse.tmp--;
	}
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			if (PmapType(entry) == PT_SPRK)
			{
				// A spark lights the cord without a draw, while heat needs a 1 in 20 draw for each
				// occupied neighbour.
				Ignite(fuse);
			}
			else if (double(fuse.temp) >= IGNITION_TEMPERATURE && random.Chance(1, HEAT_IGNITION_CHANCE))
			{
				Ignite(fuse);
			}
		}
	}
	return 0;
}
