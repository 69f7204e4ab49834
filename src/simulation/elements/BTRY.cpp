// BTRY: the battery, sparking every ready conductor within reach, every frame.
#include "simulation/elements/BTRY.h"

#include <cstdlib>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SPRK.h"

void Element::Element_BTRY()
{
	Identifier = "DEFAULT_PT_BTRY";
	Name = "BTRY";
	Colour = 0x858505;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Battery. Generates infinite electricity.";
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
	Hardness = 1;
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
	HighTemperature = 2273.0f;
	HighTemperatureTransition = PT_PLSM;
	Update = &Element_BTRY::update;
}

namespace
{
constexpr int SCAN_RADIUS = 2;
// The reach leaves out the four corners of the 5 × 5 square.
constexpr int REACH = 4;

bool TakesBatterySpark(int t)
{
	return t != PT_WATR && t != PT_SLTW && t != PT_NTCT && t != PT_PTCT && t != PT_INWR;
}
}

int Element_BTRY::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || std::abs(dx) + std::abs(dy) >= REACH || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int t = PmapType(entry);
			// The insulator test reads the neighbour's position: it is left for the neighbours that would be sparked.
			if ((sim->elements[t].Properties & PROP_CONDUCTS) && TakesBatterySpark(t) && parts[n].life == 0 &&
				sim->TypeBetween(i, n, PT_INSL) != PT_INSL)
			{
				Element_SPRK::sparkPlain(sim, n, x + dx, y + dy);
			}
		}
	}
	return 0;
}
