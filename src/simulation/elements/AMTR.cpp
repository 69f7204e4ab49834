// AMTR: anti-matter, a gas that annihilates most matter it touches and vanishes after a few contacts.
#include "simulation/elements/AMTR.h"

#include <array>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_AMTR()
{
	Identifier = "DEFAULT_PT_AMTR";
	Name = "AMTR";
	Colour = 0x808080;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 1.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 70;
	Description = "Anti-Matter, destroys a majority of particles.";
	Properties = TYPE_GAS;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_AMTR::update;
	Graphics = &Element_AMTR::graphics;
}

namespace
{
constexpr int LAST_CONTACT = 4;
constexpr int PHOTON_CHANCE = 10;
constexpr float PRESSURE_PER_ANNIHILATION = 2.0f;

bool Withstands(int t)
{
	switch (t)
	{
	case PT_AMTR:
	case PT_PCLN:
	case PT_CLNE:
	case PT_DMND:
	case PT_BHOL:
	case PT_VOID:
	case PT_NBHL:
	case PT_PRTI:
	case PT_PRTO:
		return true;
	default:
		return false;
	}
}

// The types the antimatter leaves alone, the empty pixel's among them, looked up for every type at once.
std::array<bool, PMAPMASK + 1> LeftAloneTypes()
{
	std::array<bool, PMAPMASK + 1> leftAlone{};
	for (int t = 0; t <= PMAPMASK; t++)
	{
		leftAlone[size_t(t)] = !t || Withstands(t);
	}
	return leftAlone;
}

const std::array<bool, PMAPMASK + 1> LEFT_ALONE = LeftAloneTypes();

// False only when the scan below would do nothing and draw nothing: every neighbour is empty or withstands the
// antimatter. The own pixel is looked at too, and antimatter withstands itself.
bool AnythingToAnnihilate(PositionMapRows pmap, int x, int y)
{
	bool any = false;
	for (int ry = -1; ry <= 1; ry++)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			any |= !LEFT_ALONE[size_t(PmapType(pmap[y + ry][x + rx]))];
		}
	}
	return any;
}
}

int Element_AMTR::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (!AnythingToAnnihilate(pmap, x, y))
	{
		return 0;
	}
	Particle& self = parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry || Withstands(PmapType(entry)))
			{
				continue;
			}
			// Wraps rather than overflows: a stored count may be anything.
			self.life = int32_t(uint32_t(self.life) + 1u);
			if (self.life == LAST_CONTACT)
			{
				sim->KillPart(i);
				return 1;
			}
			int n = PmapIndex(entry);
			if (RandomGenerator::Instance().Chance(1, PHOTON_CHANCE))
			{
				sim->CreatePart(n, x + rx, y + ry, PT_PHOT);
			}
			else
			{
				sim->KillPart(n);
			}
			sim->pressureMap[y / CELL][x / CELL] -= PRESSURE_PER_ANNIHILATION;
		}
	}
	return 0;
}

int Element_AMTR::graphics(Renderer*, Particle*, int, int, int&, int&, int&, int&, int&, int&, int&, int&, int&)
{
	return 1;
}
