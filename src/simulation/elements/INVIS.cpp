// INVIS, shown as INVS. Whether particles pass is the movement rule's; the update records the state for drawing.
#include "simulation/elements/INVIS.h"

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Sets up a solid that turns the air pressure around it into an open or closed state. Update
// compares the pressure with a threshold, which a particle can carry in tmp, and stores the
// outcome in tmp2. Drawing reads only tmp2, so it shows the state as of the last update.
void Element::Element_INVIS()
{
	Identifier = "DEFAULT_PT_INVIS";
	Name = "INVS";
	Colour = 0x00CCCC;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPASS;
	Description = "Invisible to particles while under pressure.";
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
	Hardness = 15;
	Weight = 100;
	HeatConduct = 164;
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
	Update = &Element_INVIS::update;
	Graphics = &Element_INVIS::graphics;
}

namespace
{
constexpr float DEFAULT_THRESHOLD = 4.0f;
constexpr int OPEN_ALPHA = 100;
constexpr int OPEN_RED = 15;
constexpr int OPEN_GREEN = 0;
constexpr int OPEN_BLUE = 150;
}

int Element_INVIS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	// A tmp of 0 or less falls back to 4; a tmp of 1 is the smallest threshold.
	float threshold = self.tmp >= 1 ? float(self.tmp) : DEFAULT_THRESHOLD;
	float pressure = sim->pressureMap[y / CELL][x / CELL];
	// Both comparisons are strict: with threshold 4, pressures of 4 and -4 stay closed and -4.5
	// opens.
	self.tmp2 = pressure > threshold || pressure < -threshold ? 1 : 0;
	return 0;
}

int Element_INVIS::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int& cola, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	if (!particle->tmp2)
	{
		return 0;
	}
	cola = OPEN_ALPHA;
	colr = OPEN_RED;
	colg = OPEN_GREEN;
	colb = OPEN_BLUE;
	// This replaces the mode passed in, where other elements add flags to it.
	pixelMode = PMODE_BLEND;
	return 0;
}
