// FRZW: freeze water, which spreads through water and, as it ages, freezes into ice that keeps cooling.
#include "simulation/elements/FRZW.h"

#include <cstdint>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StoredUnits.h"

// Defines a liquid that does two things on each update: it converts neighbouring water into its
// own kind, then draws for its own change into ice. Its life starts at 100 and falls through
// PROP_LIFE_DEC, and the lower it is, the likelier the freezing. Temperature offers a second way
// to ice, through the transition below 53.
void Element::Element_FRZW()
{
	Identifier = "DEFAULT_PT_FRZW";
	Name = "FRZW";
	Colour = 0x1020C0;
	MenuVisible = 1;
	MenuSection = SC_HIDDEN_SECOND;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_LIFE_DEC;
	Description = "Freeze water. Hybrid liquid formed when Freeze vuzido melts.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	DefaultProperties.temp = 120.0f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = 53.0f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_FRZW::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.life = 100;
}

namespace
{
constexpr int SPREADING_CHANCE_DENOMINATOR = 14;
constexpr int STALE_FREEZING_CHANCE_DENOMINATOR = 192;
constexpr int FRESH_LIFE = 100;
constexpr int FREEZING_CHANCE_DENOMINATOR = 50000;
constexpr float FREEZING_COOLING = 200.0f;
constexpr int NEIGHBOURS = 8;

// Each water neighbour turns with its own draw. Only those turns change the map, so with no water among the
// neighbours nothing is drawn or changed, which one look at the three rows tells.
void SpreadThroughWater(Simulation* sim, int x, int y, PositionMapRows pmap, RandomGenerator& random)
{
	if (OtherNeighbours(ReadNeighbourRows(pmap, x, y), PT_WATR) == NEIGHBOURS)
	{
		return;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// The draw comes last in the condition, so random numbers are spent on water only.
			if ((rx || ry) && PmapType(entry) == PT_WATR && random.Chance(1, SPREADING_CHANCE_DENOMINATOR))
			{
				sim->ChangePartType(PmapIndex(entry), x + rx, y + ry, PT_FRZW);
			}
		}
	}
}
}

int Element_FRZW::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	SpreadThroughWater(sim, x, y, pmap, random);
	Particle& self = parts[i];
	// An extra draw for particles whose life has run out; if it fails, the age-based draw below
	// still gets its turn.
	bool freezes = self.life == 0 && random.Chance(1, STALE_FREEZING_CHANCE_DENOMINATOR);
	if (!freezes)
	{
		// The chance grows with lost life: 0 at life 100, 50 in 50000 at life 50 and 100 in 50000,
		// or 1 in 500, at life 0. Subtracting in 64 bits keeps an extreme negative life from
		// overflowing.
		int64_t numerator = int64_t(FRESH_LIFE) - self.life;
		freezes = random.Chance(units::Saturated(numerator), FREEZING_CHANCE_DENOMINATOR);
	}
	if (freezes)
	{
		sim->ChangePartType(i, x, y, PT_ICEI);
		// Checked because the type change can leave the particle without a type, and then nothing
		// more may be written to it.
		if (self.type)
		{
			self.ctype = PT_FRZW;
			// A particle at the default 120 would land at -80, hence the clamp.
			self.temp = ClampFloat(self.temp - FREEZING_COOLING, MIN_TEMP, MAX_TEMP);
		}
	}
	return 0;
}
