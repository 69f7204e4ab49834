// WIRE: one cell of WireWorld; ctype is the new state (0 conductor, 1 head, 2 tail), tmp the previous one.
#include "simulation/elements/WIRE.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Each cell works out its next WireWorld state from the tmp values of itself and its neighbours
// and writes it to ctype alone. Because tmp is not written here, cells can be updated in any order
// without seeing each other's new state. PSCN sparks feed heads in, and heads pass sparks out to
// NSCN.
void Element::Element_WIRE()
{
	Identifier = "DEFAULT_PT_WIRE";
	Name = "WWLD";
	Description = "WireWorld wires, conducts based on a set of GOL-like rules.";
	Colour = 0xFFCC00;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.0f;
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
	HeatConduct = 250;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_WIRE::update;
	Graphics = &Element_WIRE::graphics;
}

namespace
{
constexpr int CONDUCTOR = 0;
constexpr int HEAD = 1;
constexpr int TAIL = 2;
constexpr int STARTING_SPARK_LIFE = 3;

struct StateColour
{
	int red;
	int green;
	int blue;
};
// Indexed by state, so the order must match CONDUCTOR, HEAD and TAIL.
constexpr StateColour STATE_COLOURS[] = {{255, 204, 0}, {50, 100, 255}, {255, 100, 50}};
}

int Element_WIRE::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int previous = self.tmp;
	// Provisional: a head becomes a tail and anything else a conductor, unless the scan below
	// makes it a head.
	self.ctype = previous == HEAD ? TAIL : CONDUCTOR;
	int heads = 0;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			const Particle& other = parts[PmapIndex(entry)];
			int t = PmapType(entry);
			if (t == PT_SPRK && other.life == STARTING_SPARK_LIFE && other.ctype == PT_PSCN)
			{
				// A fresh PSCN spark overrides every previous state and ends the scan, so
				// neighbours not yet visited are skipped.
				self.ctype = HEAD;
				return 0;
			}
			if (t == PT_NSCN && previous == HEAD)
			{
				sim->CreatePart(-1, x + dx, y + dy, PT_SPRK);
			}
			else if (t == PT_WIRE && other.tmp == HEAD && previous == CONDUCTOR)
			{
				heads++;
			}
		}
	}
	// Heads are counted only for a previous conductor, so heads and tails cannot pass this test;
	// three neighbouring heads leave a conductor as it is.
	if (heads == 1 || heads == 2)
	{
		self.ctype = HEAD;
	}
	return 0;
}

int Element_WIRE::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	int state = particle->ctype;
	// Guards the table index; any other ctype keeps the colour passed in.
	if (state >= CONDUCTOR && state <= TAIL)
	{
		colr = STATE_COLOURS[state].red;
		colg = STATE_COLOURS[state].green;
		colb = STATE_COLOURS[state].blue;
	}
	return 0;
}
