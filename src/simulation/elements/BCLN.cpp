// BCLN: the breakable clone. Once broken, its life counts down to its removal while the air pushes it.
#include "simulation/elements/BCLN.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/CloneEmission.h"

// A clone that stays whole until the air pressure exceeds 4, then gets a random remaining life and
// is pushed by the air. Life doubles as the state: zero means intact, anything else broken. The
// properties that count life down and remove the particle at its end do the rest, so the update
// has no removal of its own.
void Element::Element_BCLN()
{
	Identifier = "DEFAULT_PT_BCLN";
	Name = "BCLN";
	Colour = 0xFFD040;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.97f;
	Loss = 0.5f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 12;
	Weight = 100;
	HeatConduct = 251;
	Description = "Breakable Clone.";
	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_NOCTYPEDRAW;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_BCLN::update;
	CtypeDraw = &Element::ctypeDrawVariantInTmp;
}

namespace
{
constexpr float BREAKING_PRESSURE = 4.0f;
constexpr int BROKEN_LIFE_MIN = 80;
constexpr int BROKEN_LIFE_MAX = 119;
constexpr float AIR_PUSH = 0.1f;
}

int Element_BCLN::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	int cellX = x / CELL;
	int cellY = y / CELL;
	// The test for zero life keeps lasting high pressure from restarting the countdown.
	if (!self.life && sim->pressureMap[cellY][cellX] > BREAKING_PRESSURE)
	{
		self.life = RandomGenerator::Instance().Between(BROKEN_LIFE_MIN, BROKEN_LIFE_MAX);
	}
	if (self.life)
	{
		self.vx += AIR_PUSH * sim->velocityXMap[cellY][cellX];
		self.vy += AIR_PUSH * sim->velocityYMap[cellY][cellX];
	}
	// Runs for intact and broken clones alike, so a broken one goes on until it is removed.
	cloning::LearnOrCopy(sim, self, x, y);
	return 0;
}
