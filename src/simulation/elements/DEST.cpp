// DEST: the destructive bomb, which breaks through nearly everything it falls on.
#include "simulation/elements/DEST.h"

#include <algorithm>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Registers the bomb and lets it attack one random pixel per update. A hit first makes sure the
// timer in life is running, then Strike decides the victim's fate and may shorten that timer, and
// at last the bomb heats up and raises the pressure. The timer has to be set before Strike, which
// subtracts from it. The life properties in the record make the core count it down and remove the
// bomb at its end.
void Element::Element_DEST()
{
	Identifier = "DEFAULT_PT_DEST";
	Name = "DEST";
	Colour = 0xFF3311;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Advection = -0.05f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.4f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 101;
	HeatConduct = 150;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Description = "More destructive Bomb, can break through virtually anything.";
	Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_DEST::update;
	Graphics = &Element_DEST::graphics;
}

namespace
{
constexpr int REACH = 2;
constexpr int TIMER_MIN = 30;
constexpr int TIMER_MAX = 49;
// A life above this was drawn before the last impact had been counted: the timer is drawn again.
constexpr int TIMER_RESTART_ABOVE = 37;
constexpr float TIMER_START_PRESSURE = 60.0f;
constexpr float NUCLEAR_PRESSURE = 20.0f;
constexpr float NEUTRON_PRESSURE = 10.0f;
constexpr float IMPACT_PRESSURE = 80.0f;
constexpr float HEAT = 9999.0f;
constexpr int NEUTRON_COST = 4;
constexpr int SOLID_COST = 12;
constexpr int OTHER_COST = 4;
constexpr int KILL_CHANCE = 3;

bool Indestructible(int t)
{
	switch (t)
	{
	case PT_DEST:
	case PT_BCLN:
	case PT_DMND:
	case PT_CLNE:
	case PT_PCLN:
	case PT_PBCN:
		return true;
	default:
		return false;
	}
}

// Returns a reference, so that callers add straight into the map cell that covers the pixel.
float& PressureAt(Simulation* sim, int x, int y)
{
	return sim->pressureMap[y / CELL][x / CELL];
}

void Strike(Simulation* sim, Particle& bomb, int x, int y, int n, int nx, int ny)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int t = sim->parts[n].type;
	if (t == PT_PLUT || t == PT_DEUT)
	{
		// This rise comes with every hit on PLUT or DEUT; the neutron, its extra pressure and its
		// cost follow in half of the cases.
		PressureAt(sim, x, y) += NUCLEAR_PRESSURE;
		if (!random.Chance(1, 2))
		{
			return;
		}
		// The heat is written only if the neutron took over slot n.
		if (sim->CreatePart(n, nx, ny, PT_NEUT) == n)
		{
			sim->parts[n].temp = HEAT;
		}
		PressureAt(sim, x, y) += NEUTRON_PRESSURE;
		bomb.life -= NEUTRON_COST;
		return;
	}
	if (t == PT_INSL)
	{
		sim->CreatePart(n, nx, ny, PT_PLSM);
		return;
	}
	if (random.Chance(1, KILL_CHANCE))
	{
		int cost = (sim->elements[t].Properties & TYPE_SOLID) ? SOLID_COST : OTHER_COST;
		sim->KillPart(n);
		// The floor of 1 keeps the timer running, because update takes a life below 1 as not
		// started. With 5 left, a solid's cost of 12 gives 1 instead of -7.
		bomb.life = std::max(bomb.life - cost, 1);
		return;
	}
	// Victims that survive are heated, except those that conduct no heat.
	if (sim->elements[t].HeatConduct)
	{
		sim->parts[n].temp = HEAT;
	}
}
}

int Element_DEST::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int rx = random.Between(-REACH, REACH);
	int ry = random.Between(-REACH, REACH);
	// Only pmap is read, so particles held in the photon map are not struck. The offset may be (0,
	// 0), which finds the bomb itself and ends as a miss.
	uint32_t entry = pmap[y + ry][x + rx];
	// A miss changes nothing: no timer, heat or pressure.
	if (!entry || Indestructible(PmapType(entry)))
	{
		return 0;
	}
	Particle& bomb = parts[i];
	// A life of 45 at the next hit is drawn again and adds the starting pressure once more; one of
	// 33 runs on.
	if (bomb.life < 1 || bomb.life > TIMER_RESTART_ABOVE)
	{
		bomb.life = random.Between(TIMER_MIN, TIMER_MAX);
		PressureAt(sim, x, y) += TIMER_START_PRESSURE;
	}
	Strike(sim, bomb, x, y, PmapIndex(entry), x + rx, y + ry);
	bomb.temp = HEAT;
	// An ordinary first hit thus adds 60 + 80 = 140 in all, one that turns PLUT into a neutron 60
	// + 20 + 10 + 80 = 170.
	PressureAt(sim, x, y) += IMPACT_PRESSURE;
	return 0;
}

int Element_DEST::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int&, int&, int&, int&,
	int&, int&, int&)
{
	pixelMode |= particle->life ? PMODE_LFLARE : PMODE_SPARK;
	return 0;
}
