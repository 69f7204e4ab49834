// GPMP: the gravity pump, which writes a mass set by its temperature while switched on.
#include "simulation/elements/GPMP.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a solid that writes a mass into the gravity map while life is 10 and passes its switch
// state to pumps up to two pixels away. The update turns temperature into mass, then scans the
// neighbours: it lights those at 0 and starts its own countdown if one is already counting down.
// The drawing callback reads the same life for its brightness.
void Element::Element_GPMP()
{
	Identifier = "DEFAULT_PT_GPMP";
	Name = "GPMP";
	Colour = 0x0A3B3B;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Gravity pump. Changes gravity to its temp when activated. (use HEAT/COOL)";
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
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	DefaultProperties.temp = 295.15f;
	DefaultProperties.life = 10;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_GPMP::update;
	Graphics = &Element_GPMP::graphics;
}

namespace
{
// The switch states in life: 10 on, 9 to 1 switching off, 0 off.
constexpr int ON = 10;
constexpr double HIGHEST_TEMPERATURE = 529.15;
constexpr double LOWEST_TEMPERATURE = 273.15 - 256.0;
constexpr float HIGHEST_MASS = 51.200005f;
constexpr float LOWEST_MASS = -51.2f;
constexpr int BRIGHTNESS_PER_LIFE = 19;
}

int Element_GPMP::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& pump = parts[i];
	if (pump.life != ON)
	{
		if (pump.life > 0)
		{
			// The steps from 9 to 1 give lit neighbours time to see the state and follow; a pump
			// at 0 would be lit again instead.
			pump.life--;
		}
		return 0;
	}
	float mass = 0.0f;
	if (double(pump.temp) >= HIGHEST_TEMPERATURE)
	{
		pump.temp = float(HIGHEST_TEMPERATURE);
		mass = HIGHEST_MASS;
	}
	else if (double(pump.temp) <= LOWEST_TEMPERATURE)
	{
		pump.temp = float(LOWEST_TEMPERATURE);
		mass = LOWEST_MASS;
	}
	else
	{
		// The sign changes at 273.15: a temperature of 323.15 gives about 10, and 223.15 about
		// -10.
		mass = float((double(pump.temp) - 273.15) * double(0.2f));
	}
	// Assigned, not added: of several pumps in one cell, the last one updated sets the mass.
	sim->gravityMassMap[y / CELL][x / CELL] = mass;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || PmapType(entry) != PT_GPMP)
			{
				continue;
			}
			Particle& other = parts[PmapIndex(entry)];
			if (other.life > 0 && other.life < ON)
			{
				// The mass for this update is already written, and the scan goes on, so a later
				// neighbour at 0 is still lit.
				pump.life = ON - 1;
			}
			else if (other.life == 0)
			{
				other.life = ON;
			}
		}
	}
	return 0;
}

int Element_GPMP::graphics(Renderer*, Particle* particle, int, int, int&, int&, int&, int& colg, int& colb, int&,
	int&, int&, int&)
{
	// Life 5 adds 95 to green and blue; 10 or more adds 190.
	int shown = particle->life < ON ? particle->life : ON;
	colg += BRIGHTNESS_PER_LIFE * shown;
	colb += BRIGHTNESS_PER_LIFE * shown;
	return 0;
}
