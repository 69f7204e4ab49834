// FIRW: a firework set off by fire, rising against gravity and bursting into coloured sparks.
#include "simulation/elements/FIRW.h"

#include <cmath>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FireworkColours.h"

// Defines a powder whose update walks through three stages kept in tmp: waiting, rising and
// bursting. Lit looks for a flame next to it, Ignite gives it one push against gravity and a
// flight time in life, and Burst replaces it with embers. Nothing here counts life down:
// PROP_LIFE_DEC does that between updates, and the rising stage just waits for it to reach 0.
void Element::Element_FIRW()
{
	Identifier = "DEFAULT_PT_FIRW";
	Name = "FIRW";
	Colour = 0xFFA040;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_PART | PROP_LIFE_DEC;
	Description = "Fireworks! Colorful, set off by fire.";
	Advection = 0.2f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 55;
	HeatConduct = 70;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_FIRW::update;
	Graphics = &Element_FIRW::graphics;
}

namespace
{
// The stages in tmp: 0 or less waiting, 1 rising, 2 or more bursting.
constexpr int RISING = 1;
constexpr int BURSTING = 2;
constexpr float WEAK_GRAVITY = 0.001f;
constexpr int BURST_SPARKS = 40;
constexpr float BURST_PRESSURE = 8.0f;

// Reads one pixel beyond (x, y) on each side without a bounds check, so the firework must not lie
// on the field's edge.
bool Lit(PositionMapRows pmap, int x, int y)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int t = PmapType(pmap[y + dy][x + dx]);
			if ((dx || dy) && (t == PT_FIRE || t == PT_THDR || t == PT_PLSM))
			{
				return true;
			}
		}
	}
	return false;
}

// The kick is divided by the length of the gravity vector, so its speed depends on the flight time
// and not on how strong gravity is: life 20 gives (20 + 20) * 0.2 = 8, life 29 gives 9.8.
void Ignite(Simulation* sim, Particle& firework, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	float strength = sim->elements[PT_FIRW].Gravity;
	float gx = 0.0f;
	float gy = 0.0f;
	sim->GetGravityField(x, y, strength, 1.0f, &gx, &gy);
	// The limit applies to the squared length, so gravity shorter than about 0.032 counts as none
	// and a random direction of half the element's strength is added.
	if (gx * gx + gy * gy < WEAK_GRAVITY)
	{
		float angle = float(random.Between(0, 6283)) * 0.001f;
		gx += 0.5f * strength * std::sin(angle);
		gy += 0.5f * strength * std::cos(angle);
	}
	// Stage and life are set before the return below, so a firework with no direction still
	// bursts, just without the kick.
	firework.tmp = RISING;
	firework.life = random.Between(20, 29);
	float magnitude = std::sqrt(gx * gx + gy * gy);
	// With the element's gravity set to 0 by a script there is no direction to launch in.
	if (magnitude == 0.0f)
	{
		return;
	}
	float k = float(firework.life + 20) * 0.2f / magnitude;
	firework.vx -= gx * k;
	firework.vy -= gy * k;
}

int Burst(Simulation* sim, int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	// Drawn once before the loop, so that the whole burst shares one colour.
	int colour = int(FireworkColour(random.Between(0, FIREWORK_COLOUR_COUNT - 1)));
	const Particle& firework = sim->parts[i];
	for (int n = 0; n < BURST_SPARKS; n++)
	{
		int ember = sim->CreatePart(-3, x, y, PT_EMBR);
		if (ember < 0)
		{
			// A spark that can't be created is skipped, so a crowded place gets fewer than forty.
			continue;
		}
		float magnitude = float(random.Between(40, 99)) * 0.05f;
		float angle = float(random.Between(0, 6283)) * 0.001f;
		Particle& spark = sim->parts[ember];
		spark.vx = 0.5f * firework.vx + magnitude * std::cos(angle);
		spark.vy = 0.5f * firework.vy + magnitude * std::sin(angle);
		spark.ctype = colour;
		spark.tmp = 1;
		spark.life = random.Between(70, 109);
		spark.temp = float(random.Between(5750, 6249));
		spark.dcolour = firework.dcolour;
	}
	sim->pressureMap[y / CELL][x / CELL] += BURST_PRESSURE;
	// Comes last because the sparks read the firework's velocity and decoration colour through a
	// reference to it.
	sim->KillPart(i);
	return 1;
}
}

int Element_FIRW::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& firework = parts[i];
	if (firework.tmp <= 0)
	{
		if (Lit(pmap, x, y))
		{
			Ignite(sim, firework, x, y);
		}
		return 0;
	}
	if (firework.tmp < BURSTING)
	{
		if (firework.life > 0)
		{
			firework.flags &= ~FLAG_STAGNANT;
		}
		else
		{
			// The burst itself follows on the next update, when tmp is found at 2.
			firework.tmp = BURSTING;
		}
		return 0;
	}
	return Burst(sim, i, x, y);
}

int Element_FIRW::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int&, int&, int&, int&,
	int&, int&, int&)
{
	if (particle->tmp > 0)
	{
		pixelMode |= PMODE_GLOW;
	}
	return 0;
}
