// GLOW: a liquid that glows with heat, pressure and motion and turns water into heavy water.
#include "simulation/elements/GLOW.h"

#include <cstdint>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StoredUnits.h"

// Lets a glow particle use itself up to turn one neighbouring water into heavy water, and
// otherwise measures its surroundings for drawing. Each update that finds no such reaction stores
// the scaled pressure in ctype and the combined air and own speed in tmp. The graphics callback
// turns these two and the temperature into colour, so it shows what the last update stored.
void Element::Element_GLOW()
{
	Identifier = "DEFAULT_PT_GLOW";
	Name = "GLOW";
	Colour = 0x445464;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_LIFE_DEC;
	Description = "Glow, Glows under pressure.";
	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.98f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.15f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 2;
	Weight = 40;
	HeatConduct = 44;
	DefaultProperties.temp = 315.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_GLOW::update;
	Graphics = &Element_GLOW::graphics;
}

namespace
{
constexpr int HEAVY_WATER_CHANCE_DENOMINATOR = 400;
constexpr int HEAVY_WATER_LIFE = 10;
constexpr float PRESSURE_SCALE = 16.0f;
constexpr float AIR_SPEED_SCALE = 16.0f;
constexpr float OWN_SPEED_SCALE = 64.0f;

constexpr float FIRE_RED_BASE = 307.13f;
constexpr float RED_BASE = 243.13f;
constexpr float FIRE_SCALE = 0.02f;
constexpr float FIRE_INPUT_MAX = 128.0f;
constexpr float GREEN_BLUE_BASE = 64.0f;

// Negates in 64 bits, because the lowest int has no positive counterpart in int.
int Absolute(int value)
{
	return value < 0 ? units::Saturated(-int64_t(value)) : value;
}
}

int Element_GLOW::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// The draw comes last, so only water neighbours use up random numbers, each with a
			// chance of 1 in 400.
			if ((!rx && !ry) || PmapType(entry) != PT_WATR || !random.Chance(1, HEAVY_WATER_CHANCE_DENOMINATOR))
			{
				continue;
			}
			int n = PmapIndex(entry);
			sim->KillPart(i);
			sim->ChangePartType(n, x + rx, y + ry, PT_DEUT);
			// The type change may leave no particle in the slot, and then life must not be
			// written.
			if (parts[n].type)
			{
				parts[n].life = HEAVY_WATER_LIFE;
			}
			// Leaves at once: particle i is gone, so the measurements below must not be written to
			// it.
			return 1;
		}
	}
	Particle& glow = parts[i];
	int cellX = x / CELL;
	int cellY = y / CELL;
	// Here ctype holds a number, not an element: pressure 2.5 is stored as 40, which gives a green
	// of 104.
	glow.ctype = TruncateToInt(sim->pressureMap[cellY][cellX] * PRESSURE_SCALE);
	int airSpeed = TruncateToInt((sim->velocityXMap[cellY][cellX] + sim->velocityYMap[cellY][cellX]) * AIR_SPEED_SCALE);
	// The components are added with their signs, so vx 1 and vy -1 cancel to 0, while 0.5 and 0.25
	// give 48.
	int ownSpeed = TruncateToInt((glow.vx + glow.vy) * OWN_SPEED_SCALE);
	glow.tmp = units::Saturated(int64_t(Absolute(airSpeed)) + Absolute(ownSpeed));
	return 0;
}

int Element_GLOW::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int&, int& firer, int& fireg, int& fireb)
{
	float pressure = float(particle->ctype);
	float speed = float(particle->tmp);
	// With inputs capped at 128, each fire channel reaches 2 at most.
	firer = TruncateToInt(ClampFloat(particle->temp - FIRE_RED_BASE, 0.0f, FIRE_INPUT_MAX) * FIRE_SCALE);
	fireg = TruncateToInt(ClampFloat(pressure, 0.0f, FIRE_INPUT_MAX) * FIRE_SCALE);
	fireb = TruncateToInt(ClampFloat(speed, 0.0f, FIRE_INPUT_MAX) * FIRE_SCALE);
	colr = TruncateToInt(ClampFloat(particle->temp - RED_BASE, 0.0f, 255.0f));
	colg = TruncateToInt(ClampFloat(pressure + GREEN_BLUE_BASE, 0.0f, 255.0f));
	colb = TruncateToInt(ClampFloat(speed + GREEN_BLUE_BASE, 0.0f, 255.0f));
	pixelMode |= FIRE_ADD;
	return 0;
}
