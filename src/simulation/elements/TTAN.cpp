// TTAN: titanium, a conducting metal with a high melting point that keeps air and ambient heat out.
#include "simulation/elements/TTAN.h"

#include "simulation/AirModel.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_TTAN()
{
	Identifier = "DEFAULT_PT_TTAN";
	Name = "TTAN";
	Description = "Titanium. Higher melting temperature than most other metals, blocks all air pressure.";
	Colour = 0x909090;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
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
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1941.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_TTAN::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
// At least 6 of the 8 neighbours are titanium.
constexpr int ENCLOSED_MOST_OTHERS = 2;
// A line of titanium: at most 6 others, and titanium on at least two of the four sides.
constexpr int LINE_MOST_OTHERS = 6;
constexpr int LINE_LEAST_SIDES = 2;

int TitaniumSides(PositionMapRows pmap, int x, int y)
{
	return (PmapType(pmap[y][x - 1]) == PT_TTAN) + (PmapType(pmap[y - 1][x]) == PT_TTAN) +
		(PmapType(pmap[y + 1][x]) == PT_TTAN) + (PmapType(pmap[y][x + 1]) == PT_TTAN);
}
}

int Element_TTAN::update(Simulation* sim, int i, int x, int y, int, int nt, Particle* parts, PositionMapRows pmap)
{
	bool closes = nt <= ENCLOSED_MOST_OTHERS || parts[i].tmp ||
		(nt <= LINE_MOST_OTHERS && TitaniumSides(pmap, x, y) >= LINE_LEAST_SIDES);
	if (closes)
	{
		sim->air->blockAir[y / CELL][x / CELL] = 1;
		sim->air->blockAirHeat[y / CELL][x / CELL] = BLOCK_AIR_HEAT_BIT;
	}
	return 0;
}
