// COAL: a solid fuel that smoulders slowly, crumbles into broken coal under pressure and glows when hot.
#include "simulation/elements/COAL.h"

#include <algorithm>
#include <cmath>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Registers a fixed solid fuel whose particle fields drive two separate countdowns: life for
// burning and tmp for crumbling. The update advances both and keeps a peak temperature in tmp2,
// which the graphics callback later turns into a lasting grey, adding a glow from the current
// temperature.
void Element::Element_COAL()
{
	Identifier = "DEFAULT_PT_COAL";
	Name = "COAL";
	Colour = 0x222222;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Coal, Burns very slowly. Gets red when hot.";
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
	Hardness = 20;
	Weight = 100;
	HeatConduct = 200;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_COAL::update;
	Graphics = &Element_COAL::graphics;
	// Life 110 is outside the burning range and tmp 50 is above the crumbling countdown, so new
	// coal stays inert until life drops below 100 or pressure exceeds 4.3.
	DefaultProperties.life = 110;
	DefaultProperties.tmp = 50;
}

namespace
{
// A life of 100 or more is an unlit reserve.
constexpr int BURNING_BELOW_LIFE = 100;
constexpr float CRUMBLING_PRESSURE = 4.3f;
constexpr int CRUMBLING_RESET_ABOVE = 40;
constexpr int CRUMBLING_COUNTDOWN = 39;

constexpr float GREY_BASE_TEMPERATURE = 295.15f;
constexpr float GREY_PER_KELVIN = 0.33333334f;
constexpr int GREY_LIMIT = 170;
constexpr float GLOW_TEMPERATURE = 395.15f;
constexpr float FULL_GLOW_TEMPERATURE = 595.15f;
constexpr int FULL_GLOW = 200;
constexpr float GLOW_PHASE_PER_STEP = 0.006283f;
}

int Element_COAL::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& coal = parts[i];
	if (coal.life <= 0)
	{
		sim->CreatePart(i, x, y, PT_FIRE);
		return 1;
	}
	// Once lit, coal burns down without further heat: life 99 reaches 0 after 99 updates, and the
	// next one turns it into fire.
	if (coal.life < BURNING_BELOW_LIFE)
	{
		coal.life--;
		RandomGenerator& random = RandomGenerator::Instance();
		int dy = random.Between(-1, 1);
		int dx = random.Between(-1, 1);
		sim->CreatePart(-1, x + dx, y + dy, PT_FIRE);
	}
	// Broken coal shares this update and must skip the countdown that would convert it again.
	if (coal.type == PT_COAL)
	{
		// Pressure matters only while tmp is above 40. After the reset to 39 the countdown runs on
		// even if pressure falls, and a tmp of exactly 40 matches no branch.
		if (sim->pressureMap[y / CELL][x / CELL] > CRUMBLING_PRESSURE && coal.tmp > CRUMBLING_RESET_ABOVE)
		{
			coal.tmp = CRUMBLING_COUNTDOWN;
		}
		else if (coal.tmp > 0 && coal.tmp <= CRUMBLING_COUNTDOWN)
		{
			coal.tmp--;
		}
		else if (coal.tmp <= 0)
		{
			sim->ChangePartType(i, x, y, PT_BCOL);
			return 1;
		}
	}
	if (coal.temp > float(coal.tmp2))
	{
		coal.tmp2 = int(coal.temp);
	}
	return 0;
}

int Element_COAL::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	int grey = int((float(particle->tmp2) - GREY_BASE_TEMPERATURE) * GREY_PER_KELVIN + float(colr));
	// The incoming green is the floor, so a low tmp2 cannot darken the coal. With channels of 34,
	// a tmp2 of 495 gives 100.
	grey = std::max(std::min(grey, GREY_LIMIT), colg);
	colr = grey;
	colg = grey;
	colb = grey;
	if (particle->temp > GLOW_TEMPERATURE)
	{
		// The glow stops growing 200 degrees above its start. At 495.15 it is 100, the phase is
		// about 0.63 and red gains about 132.
		int glow = particle->temp > FULL_GLOW_TEMPERATURE ? FULL_GLOW : int(particle->temp - GLOW_TEMPERATURE);
		double phase = double(float(glow) * GLOW_PHASE_PER_STEP);
		colr = int(colr + std::sin(phase) * 226.0);
		colg = int(colg + std::sin(phase * 4.55 + 3.14) * 34.0);
		colb = int(colb + std::sin(phase * 2.22 + 3.14) * 64.0);
	}
	return 0;
}
