// WTRV: steam, which flares up with rubidium and cools by itself while it carries a flame.
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/WATR.h"

namespace
{
// Steam looks for rubidium among its eight neighbours and hands each reaction to the flare it
// shares with water, then cools itself if it is very hot and has ctype PT_FIRE. The declaration
// stands ahead of the definition because Element_WTRV takes the function's address.
int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
}

void Element::Element_WTRV()
{
	Identifier = "DEFAULT_PT_WTRV";
	Name = "WTRV";
	Description = "Steam. Produced from hot water.";
	Colour = 0xA0A0FF;
	MenuSection = SC_GAS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_GAS;
	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Gravity = -0.1f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.75f;
	HotAir = 0.0003f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 4;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 1;
	HeatConduct = 48;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	// The core condenses it into rime or distilled water.
	LowTemperature = 371.0f;
	LowTemperatureTransition = ST;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &update;
	Graphics = &Element::defaultGraphics;
	DefaultProperties.temp = 395.15f;
}

namespace
{
constexpr float RUBIDIUM_REACTION_TEMPERATURE = 285.15f;
constexpr float FLAME_STEAM_COOLING_ABOVE = 1273.0f;
constexpr float FLAME_STEAM_COOLING = 0.999f;

int update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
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
			// Unlike water, steam never reacts while legacy heat is on.
			if ((rt == PT_RBDM || rt == PT_LRBD) && !sim->legacyEnable &&
				parts[i].temp > RUBIDIUM_REACTION_TEMPERATURE)
			{
				// Called once per rubidium neighbour, so two of them give two separate 1/100
				// chances. The temperature is read anew for each neighbour, since a flare changes
				// the particle.
				Element_WATR::rubidiumFlare(sim, i, x, y);
			}
		}
	}
	Particle& steam = parts[i];
	// A particle that has flared carries ctype WATR and is passed over here. For the rest, 2000 K
	// becomes 1998 K in one update, and the cooling stops at 1273 K.
	if (steam.temp > FLAME_STEAM_COOLING_ABOVE && steam.ctype == PT_FIRE)
	{
		steam.temp *= FLAME_STEAM_COOLING;
	}
	return 0;
}
}
