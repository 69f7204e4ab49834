// FWRK: the original firework, launched by heat or neutrons and bursting into forty coloured embers.
#include "simulation/elements/FWRK.h"

#include <algorithm>
#include <cmath>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines a firework that runs on life alone: 0 is waiting, a launch sets 18 to 27, PROP_LIFE_DEC
// counts that down in flight, and 2 or 1 sets off the burst. While it waits, Launches decides
// whether to go, by heat or by the request in ctype, and Launch checks the way ahead before giving
// the kick. Burst then scatters embers of one random colour and removes the firework.
void Element::Element_FWRK()
{
	Identifier = "DEFAULT_PT_FWRK";
	Name = "FWRK";
	Colour = 0x666666;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_PART | PROP_LIFE_DEC;
	Description = "Original version of fireworks, activated by heat/neutrons.";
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
	Meltable = 0;
	Hardness = 1;
	Weight = 97;
	HeatConduct = 100;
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
	Update = &Element_FWRK::update;
}

namespace
{
constexpr float LAUNCH_TEMPERATURE = 400.0f;
constexpr int LAUNCH_CHANCE_DENOMINATOR = 100000;
// The launch request that a neutron leaves in ctype.
constexpr int LAUNCH_REQUEST = 1;
constexpr float WEAK_GRAVITY = 0.001f;
constexpr float KICK = 15.0f;
constexpr int BURST_EMBERS = 40;
constexpr float BURST_PRESSURE = 8.0f;
constexpr int LAST_RESET_LIFE = 45;

bool Launches(const Particle& firework, int emptyNeighbours)
{
	// Heat works only with an empty pixel beside the firework. The chance rises slowly with
	// temperature: 1000 gives 1000 * 0.025 + 9 = 34 in 100000 per update. A failed draw still
	// falls through to the request.
	if (emptyNeighbours && firework.temp > LAUNCH_TEMPERATURE)
	{
		int n = TruncateToInt(firework.temp * 0.025f + 9.0f);
		if (RandomGenerator::Instance().Chance(n, LAUNCH_CHANCE_DENOMINATOR))
		{
			return true;
		}
	}
	return firework.ctype == LAUNCH_REQUEST;
}

int Launch(Simulation* sim, Particle& firework, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	float strength = sim->elements[PT_FWRK].Gravity;
	float gx = 0.0f;
	float gy = 0.0f;
	sim->GetGravityField(x, y, strength, 1.0f, &gx, &gy);
	if (gx * gx + gy * gy < WEAK_GRAVITY)
	{
		float angle = float(random.Between(0, 6283)) * 0.001f;
		gx += std::sin(angle) * strength * 0.5f;
		gy += std::cos(angle) * strength * 0.5f;
	}
	// A script may have set the element's gravity to 0: then there is no direction to fly in.
	if (gx == 0.0f && gy == 0.0f)
	{
		return 0;
	}
	// Dividing by the larger component makes the step one pixel long on that axis: with gravity
	// (0, 0.4) the pixel checked is the one straight above.
	float m = std::max(std::fabs(gx), std::fabs(gy));
	int aheadX = int(float(x) + 0.5f - gx / m);
	int aheadY = int(float(y) + 0.5f - gy / m);
	if (!sim->EvalMove(PT_FWRK, aheadX, aheadY))
	{
		// Life and ctype are untouched, so a blocked firework keeps its request and tries again on
		// the next update.
		return 0;
	}
	// Taken before the scatter below, so the scatter changes the speed too: the spread alone
	// varies the kick of 15 between 12 and 18.
	float k = KICK / std::sqrt(gx * gx + gy * gy);
	float spread = float(random.Between(-100, 100));
	gx += gx * 0.002f * spread;
	gy += gy * 0.002f * spread;
	float turn = float(random.Between(-100, 100));
	gx -= gy * 0.005f * turn;
	gy += gx * 0.005f * turn;
	firework.life = random.Between(18, 27);
	// Uses up the request, so that it can't cause a second launch.
	firework.ctype = 0;
	firework.vx -= gx * k;
	firework.vy -= gy * k;
	return 0;
}

int Burst(Simulation* sim, int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int red = random.Between(11, 255);
	int green = random.Between(11, 255);
	int blue = random.Between(11, 255);
	// Packs the channels as 0xRRGGBB: 255, 128 and 11 give 0xFF800B. The lower bound of 11 keeps
	// each channel above black.
	int colour = red * 65536 + green * 256 + blue;
	const Particle& firework = sim->parts[i];
	for (int n = 0; n < BURST_EMBERS; n++)
	{
		int ember = sim->CreatePart(-3, x, y, PT_EMBR);
		if (ember < 0)
		{
			continue;
		}
		float speed = float(random.Between(40, 99)) * 0.05f;
		float angle = float(random.Between(0, 6283)) * 0.001f;
		Particle& spark = sim->parts[ember];
		spark.vx = firework.vx * 0.5f + std::cos(angle) * speed;
		spark.vy = firework.vy * 0.5f + std::sin(angle) * speed;
		spark.ctype = colour;
		spark.tmp = 1;
		spark.life = random.Between(70, 109);
		spark.temp = float(random.Between(5750, 6249));
		spark.dcolour = firework.dcolour;
	}
	sim->pressureMap[y / CELL][x / CELL] += BURST_PRESSURE;
	sim->KillPart(i);
	return 1;
}
}

int Element_FWRK::update(Simulation* sim, int i, int x, int y, int s, int, Particle* parts, PositionMapRows)
{
	Particle& firework = parts[i];
	if (firework.life == 0)
	{
		return Launches(firework, s) ? Launch(sim, firework, x, y) : 0;
	}
	// The burst has to come before life runs out, because at 0 the firework would count as waiting
	// again.
	if (firework.life == 1 || firework.life == 2)
	{
		return Burst(sim, i, x, y);
	}
	// A launch never sets more than 27, so a life this high came from elsewhere; clearing it
	// returns the firework to waiting instead of letting it count down to a burst.
	if (firework.life >= LAST_RESET_LIFE)
	{
		firework.life = 0;
	}
	return 0;
}
