// GRAV: a light dust that glows for a while when moving and is coloured by its velocity.
#include "simulation/elements/GRAV.h"

#include <algorithm>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

// Sets up a dust whose colour is worked out afresh from its velocity and the frame count. The
// update only decides when a fast grain starts to glow, by setting life; the drawing callback
// reads life to choose between a plain added pixel and a flare. The colour starts from a dark
// grey, and each direction of movement adds triangle waves of the frame count to the three
// channels in its own order.
void Element::Element_GRAV()
{
	Identifier = "DEFAULT_PT_GRAV";
	Name = "GRAV";
	Colour = 0x202020;
	MenuVisible = 1;
	MenuSection = SC_VUZIDOS;
	Enabled = 1;
	Properties = TYPE_PART | PROP_LIFE_DEC;
	Description = "Very light dust. Changes colour based on velocity.";
	Advection = 0.7f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 1.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 10;
	Explosive = 0;
	Meltable = 0;
	Hardness = 30;
	Weight = 85;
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
	Update = &Element_GRAV::update;
	Graphics = &Element_GRAV::graphics;
}

namespace
{
// Compared with the squared speed, so a grain counts as moving from a speed of about 0.32.
constexpr float MOVING = 0.1f;
constexpr int GLOW_CHANCE = 512;
constexpr int GLOW_LIFE = 48;
constexpr int BASE = 20;

// |n mod m - half|, the remainder taking the sign of n.
int Wave(int64_t n, int m)
{
	// For n from 0 up this is a triangle wave: with m = 120, n = 0 gives 60, n = 60 gives 0 and n
	// = 119 gives 59.
	int64_t r = n % m - m / 2;
	return int(r < 0 ? -r : r);
}

// value + factor × speed in single precision, truncated back to an integer.
int Add(int value, int factor, float speed)
{
	return TruncateToInt(float(value) + float(factor) * speed);
}
}

int Element_GRAV::update(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	Particle& grain = parts[i];
	// Life is tested last, so a fast grain that already glows still asks for its chance; moving
	// that test forward would change the sequence of random draws.
	if (grain.vx * grain.vx + grain.vy * grain.vy >= MOVING && RandomGenerator::Instance().Chance(1, GLOW_CHANCE) &&
		grain.life == 0)
	{
		grain.life = GLOW_LIFE;
	}
	return 0;
}

int Element_GRAV::graphics(Renderer* renderer, Particle* particle, int, int, int& pixelMode, int& cola, int& colr,
	int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	// Without a simulation to ask, the frame stays 0 and the colour depends on velocity alone.
	const Simulation* sim = Element::rendererSimulation ? Element::rendererSimulation(renderer) : nullptr;
	int64_t f = sim ? sim->frameCount : 0;
	// An offset of 120 is a whole period, so c equals a for frame counts from 0 up; g equals d in
	// the same way.
	int a = Wave(f, 120), b = Wave(f + 60, 120), c = Wave(f + 120, 120);
	int d = Wave(f, 60), e = Wave(f + 30, 60), g = Wave(f + 60, 60);
	float vx = particle->vx;
	float vy = particle->vy;
	colr = colg = colb = BASE;
	// At frame 0, a and c are 60 and b is 0, so vx = 2 turns the base 20 into red 140, green 20
	// and blue 140. Horizontal and vertical parts add up.
	if (vx > 0.0f)
	{
		colr = Add(colr, a, vx);
		colg = Add(colg, b, vx);
		colb = Add(colb, c, vx);
	}
	if (vy > 0.0f)
	{
		colr = Add(colr, b, vy);
		colg = Add(colg, c, vy);
		colb = Add(colb, a, vy);
	}
	if (vx < 0.0f)
	{
		colr = Add(colr, c, -vx);
		colg = Add(colg, a, -vx);
		colb = Add(colb, b, -vx);
	}
	if (vy < 0.0f)
	{
		// Upward movement uses the waves of period 60, which peak at 30 instead of 60.
		colr = Add(colr, d, -vy);
		colg = Add(colg, e, -vy);
		colb = Add(colb, g, -vy);
	}
	if (particle->life == 0)
	{
		pixelMode = PMODE_ADD;
		return 0;
	}
	pixelMode = PMODE_GLOW | PMODE_FLARE | PMODE_ADD | FIRE_ADD;
	// Widened before the multiplication, so that three times a large channel value cannot overflow
	// int.
	firer = int(std::min<int64_t>(3 * int64_t(colr), 255));
	fireg = int(std::min<int64_t>(3 * int64_t(colg), 255));
	fireb = int(std::min<int64_t>(3 * int64_t(colb), 255));
	// A fresh glow of 48 gives 60 + 192 = 252, and the strength falls by 4 with each step of life.
	cola = firea = SaturatedSum(60, 4 * int64_t(particle->life));
	return 0;
}
