// VINE: the tip of a plant that grows along wood, one pixel a frame, leaving PLNT behind.
#include "simulation/elements/VINE.h"

#include <algorithm>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_VINE()
{
	Identifier = "DEFAULT_PT_VINE";
	Name = "VINE";
	Description = "Vine, can grow along WOOD.";
	Colour = 0x079A00;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	NewtonianGravity = 1.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 20;
	Explosive = 0;
	Meltable = 0;
	Hardness = 10;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 65;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_VINE::update;
	Graphics = &Element_VINE::graphics;
	// Stays with the vine when it turns into PLNT, which then sprouts new vines along wood.
	DefaultProperties.tmp = 1;
}

namespace
{
// One draw gives the direction (bits 0-1 and 2-3, each modulo 3) and the stopping test (bits 4 up).
constexpr int DIRECTION_Y_SHIFT = 2;
constexpr int STOPPING_SHIFT = 4;
constexpr int STOPPING_CHANCE = 15;

constexpr float RECORDED_ABOVE = 350.0f;

constexpr float BROWNING_FROM = 300.0f;
constexpr float BROWNING_RED_BLUE = 0.2f;
constexpr float BROWNING_GREEN = 0.5f;
constexpr float MOST_BROWNING_RED = 58.0f;
constexpr float MOST_BROWNING_GREEN = 102.0f;
constexpr float MOST_BROWNING_BLUE = 70.0f;

constexpr float FROST_BELOW = 273.0f;
constexpr float FROST_GREEN = 0.25f;
constexpr float FROST_BLUE = 0.6666667f;
constexpr float MOST_FROST = 255.0f;

int Shift(float value, float most)
{
	return int(ClampFloat(value, 0.0f, most));
}
}

int Element_VINE::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int r = RandomGenerator::Instance()();
	int rx = r % 3 - 1;
	int ry = (r >> DIRECTION_Y_SHIFT) % 3 - 1;
	if (rx || ry)
	{
		if ((r >> STOPPING_SHIFT) % STOPPING_CHANCE == 0)
		{
			sim->ChangePartType(i, x, y, PT_PLNT);
		}
		else if (!pmap[y + ry][x + rx])
		{
			int tip = sim->CreatePart(-1, x + rx, y + ry, PT_VINE);
			if (tip < 0)
			{
				return 0;
			}
			parts[tip].temp = self.temp;
			sim->ChangePartType(i, x, y, PT_PLNT);
		}
	}
	// A change into a disabled PLNT removes the vine, whose free slot is written no more.
	if (!self.type)
	{
		return 1;
	}
	if (self.temp > RECORDED_ABOVE && self.temp > float(self.tmp2))
	{
		self.tmp2 = TruncateToInt(self.temp);
	}
	return 0;
}

int Element_VINE::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb, int&,
	int&, int&, int&)
{
	float t = std::max(float(particle->tmp2), particle->temp);
	if (t > BROWNING_FROM)
	{
		float difference = t - BROWNING_FROM;
		float redBlue = difference * BROWNING_RED_BLUE;
		colr += Shift(redBlue, MOST_BROWNING_RED);
		colg -= Shift(difference * BROWNING_GREEN, MOST_BROWNING_GREEN);
		colb += Shift(redBlue, MOST_BROWNING_BLUE);
	}
	if (t < FROST_BELOW)
	{
		float difference = FROST_BELOW - t;
		colg += Shift(difference * FROST_GREEN, MOST_FROST);
		colb += Shift(difference * FROST_BLUE, MOST_FROST);
	}
	return 0;
}
