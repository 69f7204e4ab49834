// RPEL: a repeller that pushes or pulls the loose matter around it by its temperature.
#include "simulation/elements/RPEL.h"

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/RPELOffset.h"

// Sets up a solid that changes the velocity of loose particles at randomly drawn pixels around it.
// Its own temperature gives the sign and strength of the push, and its ctype can narrow the
// targets to one type.
void Element::Element_RPEL()
{
	Identifier = "DEFAULT_PT_RPEL";
	Name = "RPEL";
	Description = "Repels or attracts particles based on its temperature.";
	Colour = 0x99CC00;
	MenuSection = SC_FORCE;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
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
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_RPEL::update;
	Graphics = &Element::defaultGraphics;
	CtypeDraw = &Element::ctypeDrawPlain;
	DefaultProperties.temp = 293.15f;
}

namespace
{
// A trial that lands out of bounds, on the repeller or on nothing is lost, not drawn again.
constexpr int TRIALS = 11;
constexpr int REACH = 10;
// The neutral temperature and the push per kelvin from it, worked in double precision.
constexpr double NEUTRAL_TEMPERATURE = 273.15;
constexpr double PUSH_PER_KELVIN = 0.1;
}

int Element_RPEL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	const Particle& self = parts[i];
	for (int trial = 0; trial < TRIALS; trial++)
	{
		int rx = repeller::OffsetOfDraw<REACH>(random.Next32());
		int ry = repeller::OffsetOfDraw<REACH>(random.Next32());
		// The bounds test must come before the map reads below, since the offsets can reach past
		// the edge of the field.
		if (!Simulation::InBounds(x + rx, y + ry) || (!rx && !ry))
		{
			continue;
		}
		uint32_t entry = pmap[y + ry][x + rx];
		if (!entry)
		{
			// Photons have a map of their own, which counts only where pmap is empty.
			entry = sim->photons[y + ry][x + rx];
		}
		if (!entry)
		{
			continue;
		}
		int rt = PmapType(entry);
		if ((sim->elements[rt].Properties & TYPE_SOLID) || (self.ctype && self.ctype != rt))
		{
			continue;
		}
		Particle& target = parts[PmapIndex(entry)];
		// Distance plays no part: at 293.15 K the push is 20 × 0.1 = 2 per axis, at 263.15 K it is
		// -1. A target hit by several trials gets it each time.
		double push = (double(self.temp) - NEUTRAL_TEMPERATURE) * PUSH_PER_KELVIN;
		target.vx = float(double(target.vx) + push * SignOf(float(rx)));
		target.vy = float(double(target.vy) + push * SignOf(float(ry)));
	}
	return 0;
}
