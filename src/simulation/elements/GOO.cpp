// GOO: a solid that, once it has felt pressure, drifts with the air and melts away.
#include "simulation/elements/GOO.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a solid that stays put until the air pressure in its cell passes a threshold, then draws
// a random countdown into life. While life is nonzero, update adds part of the cell's air velocity
// to the particle on each call, whatever the pressure has become since. Life is thus both the
// timer and the record that deforming has begun.
void Element::Element_GOO()
{
	Identifier = "DEFAULT_PT_GOO";
	Name = "GOO";
	Colour = 0x804000;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	Description = "Deforms and disappears under pressure.";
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
	HeatConduct = 75;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFAAA00;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_GOO::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr float DEFORMING_PRESSURE = 1.0f;
constexpr int DEFORMING_LIFE_MIN = 300;
constexpr int DEFORMING_LIFE_MAX = 379;
constexpr float AIR_DRIFT = 0.1f;
}

int Element_GOO::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& goo = parts[i];
	int cellX = x / CELL;
	int cellY = y / CELL;
	if (goo.life == 0)
	{
		// A pressure of exactly 1.0 is not enough, and the negated test also turns away NaN.
		if (!(sim->pressureMap[cellY][cellX] > DEFORMING_PRESSURE))
		{
			return 0;
		}
		goo.life = RandomGenerator::Instance().Between(DEFORMING_LIFE_MIN, DEFORMING_LIFE_MAX);
	}
	// Air moving at 5 adds 0.5 to the speed per update, beginning with the update that sets life.
	goo.vx += sim->velocityXMap[cellY][cellX] * AIR_DRIFT;
	goo.vy += sim->velocityYMap[cellY][cellX] * AIR_DRIFT;
	return 0;
}
