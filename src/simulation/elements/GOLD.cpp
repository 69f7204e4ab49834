// GOLD: a corrosion-proof conductor that carries sparks across gaps, mends corroded iron and absorbs neutrons.
#include "simulation/elements/GOLD.h"

#include <cstdint>
#include <iterator>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Runs three independent jobs per update: mending corroded iron nearby, catching a spark from four
// pixels away, and absorbing a neutron on the same pixel. Life gates only the spark job, which can
// turn the particle itself into a spark. The neutron job therefore relies on the position alone
// and works whatever became of the gold.
void Element::Element_GOLD()
{
	Identifier = "DEFAULT_PT_GOLD";
	Name = "GOLD";
	Colour = 0xDCAD2C;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	Description = "Corrosion resistant metal, will reverse corrosion of iron.";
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
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3C038100;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1337.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_GOLD::update;
	Graphics = &Element_GOLD::graphics;
}

namespace
{
constexpr int MENDING_TRIES = 8;
constexpr int MENDING_SPAN = 9;
constexpr int MENDING_REACH = 4;
constexpr int SPARK_JUMP = 4;
constexpr int JUMPING_SPARK_LIFE_MAX = 3;
constexpr int SPARK_LIFE = 4;
constexpr int NEUTRON_ABSORBING_CHANCE_DENOMINATOR = 7;
constexpr int SHADE_SPAN = 10;
constexpr int SHADE_OFFSET = 5;

// Corroded iron (broken metal with a nonzero tmp) up to four pixels straight away turns back into iron.
void MendIron(Simulation* sim, int x, int y, Particle* parts, PositionMapRows pmap, RandomGenerator& random)
{
	for (int k = 0; k < MENDING_TRIES; k++)
	{
		int r = random();
		int rx = r % MENDING_SPAN - MENDING_REACH;
		int ry = (r >> 4) % MENDING_SPAN - MENDING_REACH;
		// True when both offsets are zero or neither is, so only straight lines remain. For
		// example, r = 68 gives rx = 1 and ry = 0, which is kept; r = 100 gives -3 and 2, which is
		// dropped.
		if ((rx == 0) == (ry == 0))
		{
			continue;
		}
		uint32_t entry = pmap[y + ry][x + rx];
		int n = PmapIndex(entry);
		if (PmapType(entry) == PT_BMTL && parts[n].tmp)
		{
			// Cleared first so that the new iron doesn't start with the corrosion mark in tmp.
			parts[n].tmp = 0;
			sim->ChangePartType(n, x + rx, y + ry, PT_IRON);
		}
	}
}

// Looks at exactly four pixels left, right, up and down, whatever lies between. A second spark
// found in the same pass just sets the same values again.
void JumpSparks(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap)
{
	constexpr int OFFSETS_X[] = {-SPARK_JUMP, SPARK_JUMP, 0, 0};
	constexpr int OFFSETS_Y[] = {0, 0, -SPARK_JUMP, SPARK_JUMP};
	for (size_t k = 0; k < std::size(OFFSETS_X); k++)
	{
		uint32_t entry = pmap[y + OFFSETS_Y[k]][x + OFFSETS_X[k]];
		const Particle& spark = parts[PmapIndex(entry)];
		// Sparks made here start at life 4, so they can't be passed on by another jump until they
		// have counted down to 3.
		if (PmapType(entry) != PT_SPRK || spark.life == 0 || spark.life > JUMPING_SPARK_LIFE_MAX)
		{
			continue;
		}
		sim->ChangePartType(i, x, y, PT_SPRK);
		// The change can leave the slot empty, so nothing more may be written to it.
		if (!parts[i].type)
		{
			return;
		}
		parts[i].life = SPARK_LIFE;
		parts[i].ctype = PT_GOLD;
	}
}
}

int Element_GOLD::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	MendIron(sim, x, y, parts, pmap, random);
	// Gold with life left is still resting and takes no jumping spark; PROP_LIFE_DEC counts it
	// down.
	if (parts[i].life == 0)
	{
		JumpSparks(sim, i, x, y, parts, pmap);
	}
	uint32_t photon = sim->photons[y][x];
	if (PmapType(photon) == PT_NEUT && random.Chance(1, NEUTRON_ABSORBING_CHANCE_DENOMINATOR))
	{
		sim->KillPart(PmapIndex(photon));
	}
	return 0;
}

int Element_GOLD::graphics(Renderer*, Particle*, int, int, int&, int&, int& colr, int& colg, int& colb, int&, int&,
	int&, int&)
{
	// One draw serves all three channels through shifts, each moving by -5 to 4: r = 1000 gives
	// -5, -3 and -2.
	int r = RandomGenerator::Instance()();
	colr += r % SHADE_SPAN - SHADE_OFFSET;
	colg += (r >> 4) % SHADE_SPAN - SHADE_OFFSET;
	colb += (r >> 8) % SHADE_SPAN - SHADE_OFFSET;
	return 0;
}
