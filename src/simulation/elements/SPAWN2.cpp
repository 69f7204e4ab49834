// SPAWN2: the second player's spawn point, where the simulation brings STKM2 back after it dies.
#include "simulation/elements/SPAWN2.h"

#include "simulation/Element.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Registers an immovable solid kept out of the menu and ties it to the second player's spawnIndex,
// where -1 means there is none. Creation is refused while an index is recorded, and the
// type-change callback records or clears it.
void Element::Element_SPAWN2()
{
	Identifier = "DEFAULT_PT_SPAWN2";
	Name = "SPWN2";
	Colour = 0xAAAAAA;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "STK2 spawn point.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	CreateAllowed = &Element_SPAWN2::createAllowed;
	ChangeType = &Element_SPAWN2::changeType;
	DefaultProperties.temp = 295.15f;
}

bool Element_SPAWN2::createAllowed(Simulation* sim, int, int, int, int)
{
	return sim->player2.spawnIndex == -1;
}

void Element_SPAWN2::changeType(Simulation* sim, int i, int, int, int, int to)
{
	int& spawnIndex = sim->player2.spawnIndex;
	if (to == PT_SPAWN2)
	{
		// The first spawn point keeps its place: another particle turning into SPAWN2 does not
		// replace a recorded index.
		if (spawnIndex == -1)
		{
			spawnIndex = i;
		}
		return;
	}
	// Only the recorded particle's change to another type frees the place.
	if (i == spawnIndex)
	{
		spawnIndex = -1;
	}
}
