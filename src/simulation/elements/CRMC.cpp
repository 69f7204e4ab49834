// CRMC: ceramic, which crumbles into clay dust under suction and whose melting point rises with pressure.
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

namespace
{
// Gives ceramic its three behaviours and its record. A shade is drawn once at creation and kept in
// tmp2, where the graphics callback turns it into a brightness shift; the update callback watches
// the air pressure and turns the particle into CLST. Melting needs no code here, as it is part of
// the record's transitions.
int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb);
void create(Simulation* sim, int i, int x, int y, int t, int v);
}

void Element::Element_CRMC()
{
	Identifier = "DEFAULT_PT_CRMC";
	Name = "CRMC";
	Colour = 0xD6D1D4;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPASS;
	Description = "Ceramic. Gets stronger under pressure.";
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
	Hardness = 5;
	Weight = 100;
	HeatConduct = 35;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// The core raises this melting point by the pressure around the particle.
	HighTemperature = 2887.15f;
	HighTemperatureTransition = ST;
	Update = &update;
	Graphics = &graphics;
	Create = &create;
}

namespace
{
constexpr float CRUMBLING_PRESSURE = -30.0f;
constexpr int SHADES = 5;
// The middle of shades 0 to 4, so that darker and lighter particles balance out. It has to move
// along with SHADES.
constexpr int MIDDLE_SHADE = 2;
constexpr int SHADE_STEP = 8;

int update(Simulation* sim, int i, int x, int y, int, int, Particle*, PositionMapRows)
{
	// The pressure map has one value per CELL × CELL block, hence the divisions. The comparison is
	// strict: at exactly -30 the ceramic still holds. Passing i replaces this particle in place.
	if (sim->pressureMap[y / CELL][x / CELL] < CRUMBLING_PRESSURE)
	{
		sim->CreatePart(i, x, y, PT_CLST);
	}
	return 0;
}

int graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb, int&, int&, int&,
	int&)
{
	// Shade 0 gives -16, shade 2 gives 0 and shade 4 gives +16. The same shift on all three
	// channels changes the brightness and hardly the hue.
	int shift = (particle->tmp2 - MIDDLE_SHADE) * SHADE_STEP;
	colr += shift;
	colg += shift;
	colb += shift;
	return 0;
}

void create(Simulation* sim, int i, int, int, int, int)
{
	sim->parts[i].tmp2 = RandomGenerator::Instance().Between(0, SHADES - 1);
}
}
