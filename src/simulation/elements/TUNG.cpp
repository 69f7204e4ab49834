// TUNG: tungsten, a brittle conducting metal that glows towards its melting point and breaks up past it.
#include "simulation/elements/TUNG.h"

#include <cmath>
#include <numbers>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Sets up a solid conductor that reacts to heat, oxygen and sudden pressure changes. Each update
// first decides whether the particle breaks up, either hot beside oxygen or by chance past the
// melting point. Only if it does not is the cell's pressure compared with the reading kept in
// pavg1, and a large change cracks the metal. The drawing callback derives the glow from the
// temperature alone and leaves the particle unchanged.
void Element::Element_TUNG()
{
	Identifier = "DEFAULT_PT_TUNG";
	Name = "TUNG";
	Description = "Tungsten. Brittle metal with a very high melting point.";
	Colour = 0x505050;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;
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
	Flammable = 0;
	Explosive = 0;
	Meltable = 1;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Weight = 100;
	HeatConduct = 251;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// No transition of its own: the callbacks read this as the melting point.
	HighTemperature = 3695.0f;
	HighTemperatureTransition = NT;
	Update = &Element_TUNG::update;
	Graphics = &Element_TUNG::graphics;
	DefaultProperties.temp = 295.15f;
}

namespace
{
constexpr float OXIDATION_TEMPERATURE = 2400.0f;
constexpr int MELTING_CHANCE = 20;
constexpr int THROW_CHANCE = 50;
constexpr int FIRE_CHANCE = 100;
constexpr float THROW_PRESSURE = 50.0f;
constexpr int THROW_HEAT_MIN = 200;
constexpr int THROW_HEAT_MAX = 799;
constexpr int THROW_SPEED = 50;
constexpr int FIRE_LIFE_MAX = 499;
constexpr float CRACKING_PRESSURE_JUMP = 0.5f;

constexpr double GLOW_SPAN = 1500.0;
constexpr int FULL_GLOW_RED = 258;
constexpr int FULL_GLOW_GREEN = 156;
constexpr int FULL_GLOW_BLUE = 112;
constexpr int GLOW_FIRE_ALPHA = 30;

float& PressureAt(Simulation* sim, int x, int y)
{
	return sim->pressureMap[y / CELL][x / CELL];
}

bool TouchesOxygen(PositionMapRows pmap, int x, int y)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if ((dx || dy) && pmap[y + dy][x + dx] && PmapType(pmap[y + dy][x + dx]) == PT_O2)
			{
				return true;
			}
		}
	}
	return false;
}

// The draws run in order, so later odds apply only to what earlier ones leave: about 2 % are
// thrown and stay tungsten, 1 % turn to fire and 97 % to lava.
void BreakUp(Simulation* sim, int i, int x, int y, bool oxygen, float meltingPoint)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& self = sim->parts[i];
	if (random.Chance(1, THROW_CHANCE))
	{
		PressureAt(sim, x, y) += THROW_PRESSURE;
		if (oxygen)
		{
			// A melting point of 3695 and a draw of 200 give 3895 K, so a particle that reacted at
			// 2500 K ends up past melting and can go on breaking up without oxygen.
			self.temp = ClampFloat(meltingPoint + float(random.Between(THROW_HEAT_MIN, THROW_HEAT_MAX)), MIN_TEMP,
				MAX_TEMP);
		}
		self.vx += float(random.Between(-THROW_SPEED, THROW_SPEED));
		self.vy += float(random.Between(-THROW_SPEED, THROW_SPEED));
		return;
	}
	if (random.Chance(1, FIRE_CHANCE))
	{
		sim->ChangePartType(i, x, y, PT_FIRE);
		int life = random.Between(0, FIRE_LIFE_MAX);
		// A change into a disabled element removes the particle; its slot's life then links the free list.
		if (self.type)
		{
			self.life = life;
		}
		return;
	}
	sim->ChangePartType(i, x, y, PT_LAVA);
	if (self.type)
	{
		self.ctype = PT_TUNG;
	}
}
}

int Element_TUNG::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	float meltingPoint = sim->elements[PT_TUNG].HighTemperature;
	// The temperature is compared first, so cooler particles skip the neighbour scan. Contact with
	// oxygen needs no draw, while melting alone has a 1 in 20 chance per update.
	bool oxygen = self.temp > OXIDATION_TEMPERATURE && TouchesOxygen(pmap, x, y);
	bool molten = self.temp > meltingPoint && RandomGenerator::Instance().Chance(1, MELTING_CHANCE);
	if (oxygen || molten)
	{
		BreakUp(sim, i, x, y, oxygen, meltingPoint);
		return 1;
	}
	// The last reading moves to pavg0 before the new one replaces it. Going from 1.0 to 1.6 is a
	// jump of 0.6 and cracks the metal; exactly 0.5 either way does not.
	self.pavg0 = self.pavg1;
	self.pavg1 = PressureAt(sim, x, y);
	float jump = self.pavg1 - self.pavg0;
	if (jump > CRACKING_PRESSURE_JUMP || jump < -CRACKING_PRESSURE_JUMP)
	{
		sim->ChangePartType(i, x, y, PT_BRMT);
		if (self.type)
		{
			self.ctype = PT_TUNG;
		}
		return 1;
	}
	return 0;
}

int Element_TUNG::graphics(Renderer* renderer, Particle* particle, int, int, int& pixelMode, int&, int& colr,
	int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	// With no simulation to ask, the melting point comes from the table GetElementTable returns.
	const Simulation* sim = Element::rendererSimulation ? Element::rendererSimulation(renderer) : nullptr;
	float meltingPoint = sim ? sim->elements[PT_TUNG].HighTemperature : GetElementTable()[PT_TUNG].HighTemperature;
	// The share of the span is taken first and then turned into an angle, so that the middle of the span lies
	// exactly at a quarter turn, where the glow is (258, 156, 112).
	double angle = (double(particle->temp) - (double(meltingPoint) - GLOW_SPAN)) / GLOW_SPAN * std::numbers::pi;
	// Not above 0 also holds for a NaN temperature, which is drawn unlit.
	if (!(angle > 0.0))
	{
		return 0;
	}
	if (angle > std::numbers::pi)
	{
		// Past the melting point the glow is held at its peak, as the sine below would fall again.
		firer = 2 * FULL_GLOW_RED;
		fireg = 2 * FULL_GLOW_GREEN;
		fireb = 2 * FULL_GLOW_BLUE;
	}
	else
	{
		// Rises smoothly from 0 to 2 over the span: a quarter of the way in, at 2570 K for a
		// melting point of 3695, it is about 0.293 and gives (75, 45, 32).
		double glow = std::sin(angle - std::numbers::pi / 2) + 1;
		firer = int(FULL_GLOW_RED * glow);
		fireg = int(FULL_GLOW_GREEN * glow);
		fireb = int(FULL_GLOW_BLUE * glow);
	}
	firea = GLOW_FIRE_ALPHA;
	colr += firer;
	colg += fireg;
	colb += fireb;
	pixelMode |= FIRE_ADD;
	return 0;
}
