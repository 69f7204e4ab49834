// FRAY: the force emitter, which sends a beam away from a touching spark that pushes or pulls by its temperature.
#include "simulation/elements/FRAY.h"

#include <cstdint>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines a solid emitter that looks for sparks among its eight neighbours on each update and
// fires one beam per spark, in the opposite direction. Length comes from tmp and force from
// temperature, and Beam adds that force to the velocity of what it meets.
void Element::Element_FRAY()
{
	Identifier = "DEFAULT_PT_FRAY";
	Name = "FRAY";
	Colour = 0x00BBFF;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Force Emitter. Pushes or pulls objects based on its temperature. Use like ARAY.";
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
	DefaultProperties.temp = 293.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_FRAY::update;
}

namespace
{
constexpr int DEFAULT_LENGTH = 10;

void Beam(Simulation* sim, int x, int y, int rx, int ry, int64_t length, double force)
{
	// Covers length + 1 pixels, 11 by default. The 64-bit count keeps the + 1 from overflowing at
	// the largest tmp.
	for (int64_t k = 1; k <= length + 1; k++)
	{
		int64_t px = x - rx * k;
		int64_t py = y - ry * k;
		if (px < 0 || px >= XRES || py < 0 || py >= YRES)
		{
			return;
		}
		// A photon is pushed only where no ordinary particle holds the pixel.
		uint32_t entry = sim->pmap[py][px] ? sim->pmap[py][px] : sim->photons[py][px];
		if (!entry || (sim->elements[PmapType(entry)].Properties & TYPE_SOLID))
		{
			// Solids are passed over without stopping the beam; only the field's edge ends it.
			continue;
		}
		Particle& pushed = sim->parts[PmapIndex(entry)];
		pushed.vx = float(double(pushed.vx) + -rx * force);
		pushed.vy = float(double(pushed.vy) + -ry * force);
	}
}
}

int Element_FRAY::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	const Particle& emitter = parts[i];
	int64_t length = emitter.tmp > 0 ? emitter.tmp : DEFAULT_LENGTH;
	// Zero at 273.15: the default 293.15 pushes with 2.0, while 253.15 gives -2.0 and pulls.
	double force = (double(emitter.temp) - 273.15) * 0.1;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if ((rx || ry) && PmapType(pmap[y + ry][x + rx]) == PT_SPRK)
			{
				Beam(sim, x, y, rx, ry, length, force);
			}
		}
	}
	return 0;
}
