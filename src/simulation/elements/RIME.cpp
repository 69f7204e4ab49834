// RIME: solid frost from steam that cools fast; a spark or touching fog turns it into fog.
#include "simulation/elements/RIME.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up frost that melts into water and turns into fog through its neighbours. The update scans
// the eight pixels around it, and a match changes the type at once while the scan goes on. Fog
// passes on its own life, so a change can travel through a patch of rime.
void Element::Element_RIME()
{
	Identifier = "DEFAULT_PT_RIME";
	Name = "RIME";
	Description = "Solid, created when steam cools rapidly and goes through sublimation.";
	Colour = 0xCCCCCC;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 100;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// The starting temperature of 243.15 K lies 30 K below this melting point.
	HighTemperature = 273.15f;
	HighTemperatureTransition = PT_WATR;
	Update = &Element_RIME::update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 243.15f;
}

namespace
{
constexpr int SPARKED_FOG_LIFE_MIN = 60;
constexpr int SPARKED_FOG_LIFE_MAX = 119;
}

int Element_RIME::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !entry)
			{
				continue;
			}
			int rt = PmapType(entry);
			const Particle& neighbour = parts[PmapIndex(entry)];
			bool sparked = rt == PT_SPRK;
			// Fog whose life has run down to 0 does not convert rime, which limits the spread.
			if (!sparked && !(rt == PT_FOG && neighbour.life > 0))
			{
				continue;
			}
			sim->ChangePartType(i, x, y, PT_FOG);
			int life = sparked ? RandomGenerator::Instance().Between(SPARKED_FOG_LIFE_MIN, SPARKED_FOG_LIFE_MAX)
							   : neighbour.life;
			// A change into a disabled FOG removes the rime; a free slot's life links the free list.
			if (!self.type)
			{
				return 1;
			}
			// Later matches overwrite this: a spark that gave 85, followed in the scan by fog with
			// life 30, leaves 30.
			self.life = life;
		}
	}
	return 0;
}
