// H2: hydrogen, a gas that burns next to flames, turns diesel into oil and water, and fuses into noble gas.
#include "simulation/elements/H2.h"

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/TypesAround.h"

// Sets up a gas whose update first looks for reactants within two pixels and otherwise stops early
// unless the gas is hot enough to fuse. A reaction with a neighbour comes first and ends the
// update, since the particle is no longer hydrogen; fusion is tried only when none took place.
// Diesel needs high pressure, ignition needs pressure at or below a limit, and fusion needs
// pressure above that limit, so flames cannot burn hydrogen under fusion conditions. Bits in tmp
// mark flames and plasma so that later reactions can tell where they came from.
void Element::Element_H2()
{
	Identifier = "DEFAULT_PT_H2";
	Name = "HYGN";
	Colour = 0x5070FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;
	Properties = TYPE_GAS;
	Description = "Hydrogen. Combusts with OXYG to make WATR. Undergoes fusion at high temperature and pressure.";
	Advection = 2.0f;
	AirDrag = 0.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = 0.0f;
	Diffusion = 3.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_H2::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int SCAN_RADIUS = 2;
constexpr float DIESEL_REACTION_PRESSURE = 8.0f;
// Above this pressure nothing ignites the hydrogen.
constexpr float IGNITION_PRESSURE_LIMIT = 45.0f;
// This bit and the next are kept in the tmp of fire, the third in the tmp of plasma.
constexpr int HYDROGEN_FLAME = 0x1;
constexpr int OXYGEN_FLAME = 0x2;
constexpr int FUSION_PLASMA = 0x4;
constexpr float OXYHYDROGEN_TEMPERATURE = 3473.0f;
constexpr float HYDROGEN_FLAME_TEMPERATURE = 2473.15f;
constexpr int IGNITION_HEAT_MAX = 99;

constexpr double FUSION_TEMPERATURE = 2273.15;
constexpr float FUSION_PRESSURE = 50.0f;
constexpr int FUSION_CHANCE_DENOMINATOR = 5;
constexpr int FUSED_NOBLE_GAS_TMP = 1;
constexpr int ELECTRON_CHANCE_DENOMINATOR = 10;
constexpr int FUSION_PHOTON_WAVELENGTHS = 0x7C0000;
constexpr int FUSION_PHOTON_TMP = 1;
constexpr int FUSION_HEAT_MIN = 750;
constexpr int FUSION_HEAT_MAX = 1249;
constexpr float FUSION_PRESSURE_RISE = 30.0f;

void Ignite(Simulation* sim, int i, int x, int y)
{
	sim->CreatePart(i, x, y, PT_FIRE);
	// Set after the creation, so that the mark and the extra heat build on the new fire's own
	// values.
	sim->parts[i].tmp |= HYDROGEN_FLAME;
	sim->parts[i].temp += float(RandomGenerator::Instance().Between(0, IGNITION_HEAT_MAX));
}

bool IgnitesHydrogen(int rt, const Particle& neighbour)
{
	if (rt == PT_PLSM)
	{
		// Plasma left by Fuse carries this mark and does not ignite hydrogen, so a fusion does not
		// set fire to the fuel around it.
		return !(neighbour.tmp & FUSION_PLASMA);
	}
	return rt == PT_LAVA && neighbour.ctype != PT_BMTL;
}

// The first neighbour that a rule applies to acts alone; 1 when it changed the hydrogen.
int ReactWithNeighbours(Simulation* sim, int i, int x, int y, float pressure, Particle* parts, PositionMapRows pmap)
{
	for (int rx = -SCAN_RADIUS; rx <= SCAN_RADIUS; rx++)
	{
		for (int ry = -SCAN_RADIUS; ry <= SCAN_RADIUS; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int rt = PmapType(entry);
			Particle& neighbour = parts[n];
			// Tested before the ignition limit, because diesel still reacts at pressures above 45.
			if (rt == PT_DESL && pressure > DIESEL_REACTION_PRESSURE)
			{
				sim->ChangePartType(n, x + rx, y + ry, PT_WATR);
				sim->ChangePartType(i, x, y, PT_OIL);
				return 1;
			}
			if (pressure > IGNITION_PRESSURE_LIMIT)
			{
				// Goes on instead of returning: a later neighbour may still be diesel.
				continue;
			}
			if (rt == PT_FIRE)
			{
				// Replaces the flame's temperature rather than adding to it. A flame already
				// marked by oxygen goes to 3473, any other to 2473.15.
				neighbour.temp = (neighbour.tmp & OXYGEN_FLAME) ? OXYHYDROGEN_TEMPERATURE : HYDROGEN_FLAME_TEMPERATURE;
				neighbour.tmp |= HYDROGEN_FLAME;
				Ignite(sim, i, x, y);
				return 1;
			}
			if (IgnitesHydrogen(rt, neighbour))
			{
				Ignite(sim, i, x, y);
				return 1;
			}
		}
	}
	return 0;
}

void Fuse(Simulation* sim, int i, int x, int y, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle* parts = sim->parts.get();
	// Read before the particle is replaced, because the products below take the hydrogen's
	// temperature, not that of the new noble gas.
	float temperature = parts[i].temp;
	sim->CreatePart(i, x, y, PT_NBLE);
	parts[i].tmp = FUSED_NOBLE_GAS_TMP;
	int neutron = sim->CreatePart(-3, x, y, PT_NEUT);
	// A result of -1 means no particle was made and must not be used as an index; the fusion
	// carries on without it.
	if (neutron != -1)
	{
		parts[neutron].temp = temperature;
	}
	if (random.Chance(1, ELECTRON_CHANCE_DENOMINATOR))
	{
		int electron = sim->CreatePart(-3, x, y, PT_ELEC);
		if (electron != -1)
		{
			parts[electron].temp = temperature;
		}
	}
	int photon = sim->CreatePart(-3, x, y, PT_PHOT);
	if (photon != -1)
	{
		parts[photon].temp = temperature;
		parts[photon].ctype = FUSION_PHOTON_WAVELENGTHS;
		parts[photon].tmp = FUSION_PHOTON_TMP;
	}
	// The plasma goes to a random pixel of the 3 by 3 square, which may be the fusion's own.
	int px = x + random.Between(-1, 1);
	int py = y + random.Between(-1, 1);
	int occupant = PmapType(pmap[py][px]);
	// Hydrogen is accepted by name, whatever the movement table says about plasma entering it.
	if (sim->can_move[PT_PLSM][occupant] || occupant == PT_H2)
	{
		int plasma = sim->CreatePart(-3, px, py, PT_PLSM);
		if (plasma != -1)
		{
			parts[plasma].temp = temperature;
			parts[plasma].tmp |= FUSION_PLASMA;
		}
	}
	// The noble gas ends up hotter than the other products: hydrogen at 2300 leaves it between
	// 3050 and 3549, while they keep 2300.
	parts[i].temp = temperature + float(random.Between(FUSION_HEAT_MIN, FUSION_HEAT_MAX));
	// Helps fusion spread: a cell at 51 rises to 81, which keeps other hot hydrogen in it above
	// the required 50.
	sim->pressureMap[y / CELL][x / CELL] += FUSION_PRESSURE_RISE;
}
}

namespace
{
// What hydrogen does beside a reactant or when hot enough to fuse, out of line: the registers it needs are not saved
// for the scan that most hydrogen ends with. The temperature is read again after the neighbours, which may have
// changed it.
[[gnu::noinline]] int React(Simulation* sim, int i, int x, int y, Particle* parts, PositionMapRows pmap,
	bool reactantAround)
{
	// Taken once, so the neighbour reactions and the fusion test below judge by the same pressure.
	float pressure = sim->pressureMap[y / CELL][x / CELL];
	if (reactantAround && ReactWithNeighbours(sim, i, x, y, pressure, parts, pmap))
	{
		return 1;
	}
	// The chance comes last, so hydrogen that is too cool or under too little pressure does not
	// ask for one.
	if (double(parts[i].temp) > FUSION_TEMPERATURE && pressure > FUSION_PRESSURE &&
		RandomGenerator::Instance().Chance(1, FUSION_CHANCE_DENOMINATOR))
	{
		Fuse(sim, i, x, y, pmap);
		return 1;
	}
	return 0;
}
}

int Element_H2::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	// Only diesel, fire, plasma and lava react with hydrogen; without them the scan finds nothing and draws nothing.
	bool reactantAround = neighbourhood::AnyTypeInSquareOfTwo(pmap, x, y, {PT_DESL, PT_FIRE, PT_PLSM, PT_LAVA});
	// The pressure is left to React; this test only has to let through whatever might react there.
	if (reactantAround || double(parts[i].temp) > FUSION_TEMPERATURE)
	{
		return React(sim, i, x, y, parts, pmap, reactantAround);
	}
	return 0;
}
