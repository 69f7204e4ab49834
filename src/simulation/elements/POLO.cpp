// POLO: polonium, radioactive grains that emit neutrons, heat up and become plutonium after ten protons.
#include "simulation/elements/POLO.h"

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Registers polonium and keeps two counters in the particle: tmp for neutrons emitted and tmp2 for
// protons absorbed. An update first tries to emit, then converts a grain that has absorbed enough
// protons, and otherwise absorbs a proton on its pixel and warms the grain. life holds the pause
// between emissions, and graphics reads tmp to tell active grains from spent ones.
void Element::Element_POLO()
{
	Identifier = "DEFAULT_PT_POLO";
	Name = "POLO";
	Colour = 0x506030;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_PART | PROP_NEUTPASS | PROP_DEADLY | PROP_RADIOACTIVE | PROP_LIFE_DEC;
	Description = "Polonium, highly radioactive. Decays into NEUT and heats up.";
	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.4f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 1;
	Hardness = 0;
	Weight = 90;
	HeatConduct = 251;
	DefaultProperties.temp = 388.15f;
	PhotonReflectWavelengths = 0xFF200;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 526.95f;
	HighTemperatureTransition = PT_LAVA;
	Update = &Element_POLO::update;
	Graphics = &Element_POLO::graphics;
}

namespace
{
// Emissions counted in tmp; from this count on it is spent.
constexpr int SPENT = 5;
// Written to life after an emission; update emits again only at 0, and PROP_LIFE_DEC is what the
// element sets to have it counted down.
constexpr int EMISSION_PAUSE = 15;
constexpr int PROTONS_TO_PLUTONIUM = 10;
constexpr float DECAY_HEAT = 600.0f;
constexpr float WARM_TEMPERATURE = 388.15f;
constexpr float WARMING = 0.2f;
constexpr int SPENT_GREY = 112;

void Emit(Simulation* sim, int i, int x, int y, int q)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& polonium = sim->parts[i];
	// Only the first neutron can come spontaneously; later ones need an energy particle on the
	// pixel.
	if (random.Chance(1, 10000) && polonium.tmp == 0)
	{
		int n = sim->CreatePart(-3, x, y, PT_NEUT);
		if (n >= 0)
		{
			polonium.life = EMISSION_PAUSE;
			polonium.tmp++;
			float t = ((DECAY_HEAT + polonium.temp) + sim->parts[n].temp) * 0.5f;
			polonium.temp = t;
			sim->parts[n].temp = t;
		}
	}
	// Both emissions can happen in one call, taking tmp from 0 to 2. From 4 only this one can, so
	// emitting never pushes tmp past 5.
	if (q && random.Chance(1, 100))
	{
		int n = sim->CreatePart(-3, x, y, PT_NEUT);
		if (n >= 0)
		{
			Particle& energy = sim->parts[PmapIndex(uint32_t(q))];
			polonium.life = EMISSION_PAUSE;
			polonium.tmp++;
			// The energy particle counts twice in this mean of three. With it at 300 K and the
			// grain at 388.15 K, all end at about 529.4 K, above the grain's melting point.
			float t = ((energy.temp + energy.temp) + (DECAY_HEAT + polonium.temp)) * 0.33333334f;
			polonium.temp = t;
			energy.temp = t;
			sim->parts[n].temp = t;
			sim->parts[n].vx = energy.vx;
			sim->parts[n].vy = energy.vy;
		}
	}
}
}

int Element_POLO::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	uint32_t q = sim->photons[y][x];
	Particle& polonium = parts[i];
	if (polonium.tmp < SPENT && polonium.life == 0)
	{
		Emit(sim, i, x, y, int(q));
	}
	// Tested before absorption, so the tenth proton is taken in one update and the conversion
	// follows in the next.
	if (polonium.tmp2 >= PROTONS_TO_PLUTONIUM)
	{
		sim->ChangePartType(i, x, y, PT_PLUT);
		if (parts[i].type)
		{
			polonium.temp = (polonium.temp + DECAY_HEAT) * 0.5f;
		}
		return 1;
	}
	if (q && PmapType(q) == PT_PROT)
	{
		polonium.tmp2++;
		sim->KillPart(PmapIndex(q));
	}
	if (polonium.temp < WARM_TEMPERATURE)
	{
		polonium.temp += WARMING;
	}
	return 0;
}

int Element_POLO::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	if (particle->tmp >= SPENT)
	{
		colr = colg = colb = SPENT_GREY;
	}
	else
	{
		pixelMode |= PMODE_GLOW;
	}
	return 0;
}
