// STKM2: the second player's stick figure, steered with W, A, S and D.
#include "simulation/elements/STKM2.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/STKM.h"

namespace
{
// Creation without the occupancy checks: the spawn point goes under the figure.
constexpr int UNCHECKED_CREATION = -3;
}

// Only the look is borrowed from STKM; the other callbacks hand sim->player2 to STKM's shared
// routines or test it. Above 620 the particle turns to fire.
void Element::Element_STKM2()
{
	Identifier = "DEFAULT_PT_STKM2";
	Name = "STK2";
	Colour = 0x6464FF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = PROP_NOCTYPEDRAW;
	Description = "Second stickman. Don't kill him! Control with wasd.";
	Advection = 0.5f;
	AirDrag = 0.0f;
	AirLoss = 0.2f;
	Loss = 1.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 50;
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 620.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_STKM2::update;
	Graphics = &Element_STKM::graphics;
	Create = &Element_STKM2::create;
	CreateAllowed = &Element_STKM2::createAllowed;
	ChangeType = &Element_STKM2::changeType;
	DefaultProperties.life = 100;
	// Just above the 309.6 that stickmanRun warms a figure towards, so a new figure starts without
	// warming.
	DefaultProperties.temp = 309.75f;
}

int Element_STKM2::update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap)
{
	// The result is dropped, and 0 is returned even when the figure died in this frame.
	Element_STKM::stickmanRun(sim->player2, sim, i, x, y, s, nt, parts, pmap);
	return 0;
}

void Element_STKM2::create(Simulation* sim, int, int x, int y, int, int)
{
	int spawn = sim->CreatePart(UNCHECKED_CREATION, x, y, PT_SPAWN2);
	// A negative index means no spawn point was made, and the record then keeps the index it had.
	if (spawn >= 0)
	{
		sim->player2.spawnIndex = spawn;
	}
}

bool Element_STKM2::createAllowed(Simulation* sim, int, int, int, int)
{
	// Both tests are needed: a figure waiting in a portal has no particle to count, but its
	// present flag is still set.
	return sim->elementCount[PT_STKM2] <= 0 && !sim->player2.present;
}

// Arriving as STKM2 builds a fresh pose before the flag goes up; a change to any other type clears
// it. EnterPortal therefore sets present again after its KillPart.
void Element_STKM2::changeType(Simulation* sim, int i, int, int, int, int to)
{
	if (to == PT_STKM2)
	{
		Element_STKM::initLegs(*sim, sim->player2, i);
		sim->player2.present = 1;
		return;
	}
	sim->player2.present = 0;
}
