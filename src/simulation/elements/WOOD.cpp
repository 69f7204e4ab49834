// WOOD: a flammable solid that stays charred once it has been hot.
#include "simulation/elements/WOOD.h"

#include <algorithm>

#include "common/Maths.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Wood remembers its heat in tmp: update raises that record while the wood is above 450 K, and
// graphics colours by the larger of the record and the present temperature. Cooling therefore does
// not undo charring once it is recorded, whereas the darkening between 400 K and 450 K lasts only
// as long as the heat.
void Element::Element_WOOD()
{
	Identifier = "DEFAULT_PT_WOOD";
	Name = "WOOD";
	Description = "Wood, flammable.";
	Colour = 0xC0A040;
	MenuSection = SC_SOLIDS;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPENETRATE;
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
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
	Hardness = 15;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 164;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = 873.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_WOOD::update;
	Graphics = &Element_WOOD::graphics;
}

namespace
{
constexpr float RECORDED_ABOVE = 450.0f;

// Charring from 400 K up, per kelvin and at most, for red, green and blue.
constexpr float CHARRING_FROM = 400.0f;
constexpr float CHARRING_RED = 0.33333334f;
constexpr float CHARRING_GREEN = 0.25f;
constexpr float CHARRING_BLUE = 0.05f;
// Taken from the base colour 192, 160, 64, the three limits leave an even dark grey of 20, 20, 20.
constexpr float MOST_CHARRING_RED = 172.0f;
constexpr float MOST_CHARRING_GREEN = 140.0f;
constexpr float MOST_CHARRING_BLUE = 44.0f;

// Frost below 273 K: red falls, green and blue rise.
constexpr float FROST_BELOW = 273.0f;
constexpr float FROST_RED = 0.2f;
constexpr float FROST_GREEN = 0.25f;
constexpr float FROST_BLUE = 0.6666667f;
constexpr float MOST_FROST_RED = 40.0f;
constexpr float MOST_FROST_GREEN = 40.0f;
constexpr float MOST_FROST_BLUE = 150.0f;

// The size of a colour change, never negative and cut to whole steps: 100 K above the charring
// threshold gives 33 for red, 25 for green and 5 for blue.
int Shift(float difference, float perKelvin, float most)
{
	return int(ClampFloat(difference * perKelvin, 0.0f, most));
}
}

int Element_WOOD::update(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	// tmp only rises. At 600.5 K it becomes 600, and a steady temperature just writes 600 again.
	if (self.temp > RECORDED_ABOVE && self.temp > float(self.tmp))
	{
		self.tmp = TruncateToInt(self.temp);
	}
	return 0;
}

int Element_WOOD::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb, int&,
	int&, int&, int&)
{
	// Wood with a record has a t of at least 450, so it shows no frost however cold it gets.
	float t = std::max(float(particle->tmp), particle->temp);
	if (t > CHARRING_FROM)
	{
		float difference = t - CHARRING_FROM;
		colr -= Shift(difference, CHARRING_RED, MOST_CHARRING_RED);
		colg -= Shift(difference, CHARRING_GREEN, MOST_CHARRING_GREEN);
		colb -= Shift(difference, CHARRING_BLUE, MOST_CHARRING_BLUE);
	}
	if (t < FROST_BELOW)
	{
		// At 173 K the difference is 100, so red loses 20, green gains 25 and blue gains 66.
		float difference = FROST_BELOW - t;
		colr -= Shift(difference, FROST_RED, MOST_FROST_RED);
		colg += Shift(difference, FROST_GREEN, MOST_FROST_GREEN);
		colb += Shift(difference, FROST_BLUE, MOST_FROST_BLUE);
	}
	return 0;
}
