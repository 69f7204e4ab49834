// GLAS: glass, which shatters into broken glass when the pressure around it changes quickly.
#include "simulation/elements/GLAS.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Compares the air pressure of the glass's cell between one update and the next and breaks the
// glass on a large jump. The particle carries the last two readings in pavg0 and pavg1, and create
// must supply the first one before update runs.
void Element::Element_GLAS()
{
	Identifier = "DEFAULT_PT_GLAS";
	Name = "GLAS";
	Colour = 0x404040;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_SPARKSETTLE;
	Description = "Glass. Meltable. Shatters under pressure, and refracts photons.";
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
	HeatConduct = 150;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 1973.0f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_GLAS::update;
	Graphics = &Element::defaultGraphics;
	Create = &Element_GLAS::create;
}

namespace
{
constexpr float SHATTERING_PRESSURE_CHANGE = 0.25f;
}

int Element_GLAS::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& glass = parts[i];
	// The old reading has to move over before pavg1 is overwritten, or the change would be zero
	// every time.
	glass.pavg0 = glass.pavg1;
	glass.pavg1 = sim->pressureMap[y / CELL][x / CELL];
	float change = glass.pavg1 - glass.pavg0;
	// A rise from 1.0 to 1.25 holds, one to 1.5 shatters; a slow drift of 0.2 per update never
	// does.
	if (change > SHATTERING_PRESSURE_CHANGE || change < -SHATTERING_PRESSURE_CHANGE)
	{
		sim->ChangePartType(i, x, y, PT_BGLA);
	}
	return 0;
}

void Element_GLAS::create(Simulation* sim, int i, int x, int y, int, int)
{
	// Only pavg1 needs a start value, since update overwrites pavg0 from it.
	sim->parts[i].pavg1 = sim->pressureMap[y / CELL][x / CELL];
}
