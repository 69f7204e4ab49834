// NBHL: the black hole. Its pull is Newtonian gravity's, so it pulls only while that runs.
#include "simulation/elements/NBHL.h"

#include "common/Maths.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines a fixed solid whose update adds a mass to the gravity map cell it stands in. No force is
// applied here: the pull comes from whatever reads that map. The particle's tmp chooses the mass.
void Element::Element_NBHL()
{
	Identifier = "DEFAULT_PT_NBHL";
	Name = "BHOL";
	Colour = 0x202020;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Black hole, sucks in particles using gravity. (Requires Newtonian gravity)";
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
	Update = &Element_NBHL::update;
}

namespace
{
constexpr float MASS_PER_TMP = 0.001f;
constexpr float MASS_MIN = 0.1f;
constexpr float MASS_MAX = 51.2f;
}

int Element_NBHL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	int tmp = parts[i].tmp;
	// A tmp of 5000 gives 5.0; 50 would give 0.05 and is raised to 0.1, as are negative values,
	// and anything from 51200 up stays at 51.2.
	float mass = tmp ? ClampFloat(tmp * MASS_PER_TMP, MASS_MIN, MASS_MAX) : MASS_MIN;
	// Added, not assigned, so that several holes in one cell pull together.
	sim->gravityMassMap[y / CELL][x / CELL] += mass;
	return 0;
}
