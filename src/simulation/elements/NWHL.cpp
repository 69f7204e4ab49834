// NWHL: the white hole, whose negative mass pushes particles away under Newtonian gravity.
#include "simulation/elements/NWHL.h"

#include "common/Maths.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines the counterpart of the black hole: a fixed solid whose update subtracts a mass from its
// cell of the gravity map. It moves nothing itself; the push comes from whatever reads the map.
void Element::Element_NWHL()
{
	Identifier = "DEFAULT_PT_NWHL";
	Name = "WHOL";
	Colour = 0xFFFFFF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "White hole, pushes away other particles with gravity. (Requires Newtonian gravity)";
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
	HeatConduct = 186;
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
	Update = &Element_NWHL::update;
}

namespace
{
constexpr float MASS_MIN = 0.1f;
constexpr float MASS_MAX = 51.2f;
constexpr float MASS_PER_TMP = 0.001f;
}

int Element_NWHL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	int tmp = parts[i].tmp;
	// A tmp of 5000 gives 5.0. Zero and negative values give 0.1, so a negative tmp cannot turn
	// the push into a pull, and the top is 51.2.
	float mass = tmp == 0 ? MASS_MIN : ClampFloat(float(tmp) * MASS_PER_TMP, MASS_MIN, MASS_MAX);
	// White holes in one cell add up, while a black hole with the same tmp there cancels one out.
	sim->gravityMassMap[y / CELL][x / CELL] -= mass;
	return 0;
}
