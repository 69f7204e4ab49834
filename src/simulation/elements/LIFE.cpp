// LIFE: the cell of every Game-of-Life automaton. The simulation's Life pass counts, gives birth and kills; this
// file starts a cell in its full state and colours it.
#include "simulation/elements/LIFE.h"

#include <array>
#include <cstdint>

#include "simulation/LifeRules.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

namespace
{
// Index of the number of states in a neighbour rule row.
constexpr int STATE_COUNT_ENTRY = 9;
// Types below this one have two states and take their colour from the Life type table.
constexpr int FIRST_MULTI_STATE_TYPE = 19;

// The colours of the Life type table, copied once per process by the first definition of LIFE.
std::array<uint32_t, NGOL> lifeColours;
bool lifeColoursBuilt = false;

void BuildLifeColours()
{
	std::vector<LifeRule> types = BuildLifeTypeTable();
	for (int type = 0; type < NGOL; type++)
	{
		lifeColours[type] = types[type].Colour;
	}
	lifeColoursBuilt = true;
}

struct Rgb
{
	int red, green, blue;
};

// The colours of the multi-state types by state; the living state and any unlisted one take the last.
Rgb MultiStateColour(int type, int state)
{
	switch (type)
	{
	case 19:
		return state == 2 ? Rgb{255, 128, 0} : state == 1 ? Rgb{255, 255, 0} : Rgb{255, 0, 0};
	case 20:
		return state == 2 ? Rgb{0, 100, 50} : Rgb{0, 255, 90};
	case 21:
		switch (state)
		{
		case 4:
			return {0, 0, 128};
		case 3:
			return {0, 0, 150};
		case 2:
			return {0, 0, 190};
		case 1:
			return {0, 0, 230};
		default:
			return {0, 0, 70};
		}
	case 22:
		return state == 2 ? Rgb{0, 100, 0} : Rgb{0, 255, 0};
	default:
		return state == 1 ? Rgb{150, 150, 0} : Rgb{255, 255, 0};
	}
}
}

void Element::Element_LIFE()
{
	Identifier = "DEFAULT_PT_LIFE";
	Name = "LIFE";
	Colour = 0x0CAC00;
	MenuVisible = 0;
	MenuSection = SC_LIFE;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE;
	Description = "Game Of Life! B3/S23";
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
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	DefaultProperties.temp = 9000.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Graphics = &Element_LIFE::graphics;
	Create = &Element_LIFE::create;

	if (!lifeColoursBuilt)
	{
		BuildLifeColours();
	}
}

void Element_LIFE::create(Simulation* sim, int i, int, int, int, int v)
{
	if (v < 0 || v >= NGOL)
	{
		return;
	}
	// Row 0 of the rule table belongs to no type.
	sim->parts[i].ctype = v;
	sim->parts[i].tmp = sim->lifeRules[v + 1][STATE_COUNT_ENTRY] - 1;
}

int Element_LIFE::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	int type = particle->ctype;
	if (type < 0 || type >= NGOL)
	{
		// The preset colour is the element's own.
		return 0;
	}
	if (type < FIRST_MULTI_STATE_TYPE)
	{
		uint32_t colour = lifeColours[type];
		colr = int((colour >> 16) & 0xFF);
		colg = int((colour >> 8) & 0xFF);
		colb = int(colour & 0xFF);
		return 0;
	}
	Rgb colour = MultiStateColour(type, particle->tmp);
	colr = colour.red;
	colg = colour.green;
	colb = colour.blue;
	return 0;
}
