// ICEI: ice, which melts with salt, freezes freeze vuzido, and keeps cooling when made from freeze water.
#include "simulation/elements/ICEI.h"

#include <cstdint>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up ice as a solid whose update acts on the particles touching it. Ice with ctype PT_FRZW
// first cools itself; then the three-by-three square is scanned. Salt or salt water can turn both
// particles into salt water, which ends the call, while PT_FRZZ can become ice carrying the
// PT_FRZW mark. That mark is what makes the new ice cool itself in its own updates.
void Element::Element_ICEI()
{
	Identifier = "DEFAULT_PT_ICEI";
	Name = "ICE";
	Colour = 0xA0C0FF;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC;
	Description = "Crushes under pressure. Cools down air.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = -0.0003f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 46;
	DefaultProperties.temp = 245.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 0.8f;
	HighPressureTransition = PT_SNOW;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 252.05f;
	HighTemperatureTransition = ST;
	Update = &Element_ICEI::update;
	Graphics = &Element::defaultGraphics;
	// The default differs from PT_FRZW, so ordinary ice skips the cooling step in update.
	DefaultProperties.ctype = PT_WATR;
}

namespace
{
constexpr float FREEZE_WATER_COOLING = 1.0f;
constexpr int SALT_MELTING_CHANCE_DENOMINATOR = 200;
constexpr int FREEZING_CHANCE_DENOMINATOR = 200;
}

int Element_ICEI::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = parts[i];
	if (self.ctype == PT_FRZW)
	{
		// Each call takes off one degree, 245.15 to 244.15, and the clamp stops it at MIN_TEMP.
		self.temp = ClampFloat(self.temp - FREEZE_WATER_COOLING, MIN_TEMP, MAX_TEMP);
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if (!entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int rt = PmapType(entry);
			if (rt == PT_SALT || rt == PT_SLTW)
			{
				// Ice at or below the low-temperature limit of PT_SLTW fails the first test and
				// draws no random number.
				if (self.temp > sim->elements[PT_SLTW].LowTemperature &&
					random.Chance(1, SALT_MELTING_CHANCE_DENOMINATOR))
				{
					sim->ChangePartType(i, x, y, PT_SLTW);
					sim->ChangePartType(n, x + rx, y + ry, PT_SLTW);
					// Particle i has just been changed, so the scan must not go on treating it as
					// ice.
					return 0;
				}
			}
			else if (rt == PT_FRZZ && random.Chance(1, FREEZING_CHANCE_DENOMINATOR))
			{
				sim->ChangePartType(n, x + rx, y + ry, PT_ICEI);
				if (parts[n].type)
				{
					parts[n].ctype = PT_FRZW;
				}
			}
		}
	}
	return 0;
}
