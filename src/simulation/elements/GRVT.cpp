// GRVT: gravitons, energy particles that carry a mass through the gravity field.
#include "simulation/elements/GRVT.h"

#include <cmath>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Sets up an energy particle whose tmp is its mass, positive or negative. Creation gives it a
// random heading and lifetime, and each update then writes the scaled mass into the gravity cell
// it is in. Its drawing callback uses no particle state.
void Element::Element_GRVT()
{
	Identifier = "DEFAULT_PT_GRVT";
	Name = "GRVT";
	Colour = 0x00EE76;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
	Description = "Gravitons. Create Newtonian Gravity.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 1.0f;
	Collision = -0.99f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = -1;
	HeatConduct = 61;
	DefaultProperties.temp = 295.15f;
	// Scaled by 0.2, the default writes a mass of about 1.4.
	DefaultProperties.tmp = 7;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_GRVT::update;
	Graphics = &Element_GRVT::graphics;
	Create = &Element_GRVT::create;
}

namespace
{
constexpr int MAX_MASS = 100;
constexpr float MASS_SCALE = 0.2f;
// Equals 100 × 0.2, so the mass does not jump where tmp meets its limit.
constexpr float LIMIT_MASS = 20.0f;
}

int Element_GRVT::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& graviton = parts[i];
	// A reference into the map: each branch below replaces the cell's value, so gravitons sharing
	// a cell do not add up.
	float& mass = sim->gravityMassMap[y / CELL][x / CELL];
	if (graviton.tmp >= MAX_MASS)
	{
		// The limit is stored back, so a tmp of 500 is lost and reads 100 from then on.
		graviton.tmp = MAX_MASS;
		mass = LIMIT_MASS;
	}
	else if (graviton.tmp <= -MAX_MASS)
	{
		graviton.tmp = -MAX_MASS;
		mass = -LIMIT_MASS;
	}
	else
	{
		mass = float(graviton.tmp) * MASS_SCALE;
	}
	return 0;
}

void Element_GRVT::create(Simulation* sim, int i, int, int, int, int)
{
	RandomGenerator& random = RandomGenerator::Instance();
	// Whole degrees turned into radians; stopping at 359 keeps direction 0 from being drawn twice
	// as often. The angle is drawn before the life, and swapping them would change what a given
	// random sequence produces.
	float angle = float(random.Between(0, 359)) * 0.017453279f;
	Particle& graviton = sim->parts[i];
	graviton.life = 250 + random.Between(0, 199);
	graviton.vx = 2.0f * std::cos(angle);
	graviton.vy = 2.0f * std::sin(angle);
}

int Element_GRVT::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int& firea,
	int& firer, int& fireg, int& fireb)
{
	firea = 5;
	firer = 0;
	fireg = 250;
	fireb = 170;
	// Added to the modes already set, which stay in force.
	pixelMode |= FIRE_BLEND;
	// The values above are constants, which is what makes keeping them possible.
	return 1;
}
