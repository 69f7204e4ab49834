// YEST: yeast, a powder that multiplies in a narrow warm band and is killed by dead yeast.
#include "simulation/elements/YEST.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Yeast first risks death from each DYST neighbour, and only then, if its particle still exists,
// may it multiply. Growth depends on the particle's own temperature, with 37 °C (310.15 K) near
// the middle of the band. Heat above 373 K also turns it into PT_DYST, through the transition
// table.
void Element::Element_YEST()
{
	Identifier = "DEFAULT_PT_YEST";
	Name = "YEST";
	Description = "Yeast, grows when warm (~37C).";
	Colour = 0xEEE0C0;
	MenuSection = SC_VUZIDOS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_PART;
	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.0f;
	Gravity = 0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 15;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 80;
	HeatConduct = 70;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_DYST;
	Update = &Element_YEST::update;
	Graphics = &Element::defaultGraphics;
}

namespace
{
constexpr int DYING_CHANCE = 6;
// Yeast multiplies strictly inside this band.
constexpr float GROWING_ABOVE = 303.0f;
constexpr float GROWING_BELOW = 317.0f;
}

int Element_YEST::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			// The draw comes before the legacyEnable test; swapping them would change the sequence
			// of random numbers in legacy mode. Two DYST neighbours together kill with chance
			// 11/36.
			if ((rx || ry) && PmapType(entry) == PT_DYST && random.Chance(1, DYING_CHANCE) && !sim->legacyEnable)
			{
				sim->ChangePartType(i, x, y, PT_DYST);
			}
		}
	}
	// A change into a disabled DYST removes the yeast.
	if (!parts[i].type)
	{
		return 1;
	}
	float temp = parts[i].temp;
	if (temp > GROWING_ABOVE && temp < GROWING_BELOW)
	{
		// The offsets are drawn y first, and one pair in nine names the yeast's own pixel.
		int ry = random.Between(-1, 1);
		int rx = random.Between(-1, 1);
		sim->CreatePart(-1, x + rx, y + ry, PT_YEST);
	}
	return 0;
}
