// PBCN: the powered breakable clone. Broken, it is pushed by the air until its countdown in "tmp2" removes it.
#include "simulation/elements/PBCN.h"

#include <algorithm>
#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/CloneEmission.h"
#include "simulation/elements/PCLN.h"
#include "simulation/elements/SaturatedSum.h"

// Registers a solid that copies the element in its "ctype" while switched on and falls apart under
// pressure. Each update first runs the breaking countdown in "tmp2", which may remove the
// particle, then lets the clone learn an element, and then acts on "life": 10 is on, 9 down to 1
// is switching off, 0 is off. An on clone passes its state to PBCN neighbours before it copies.
void Element::Element_PBCN()
{
	Identifier = "DEFAULT_PT_PBCN";
	Name = "PBCN";
	Colour = 0x3B1D0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	Description = "Powered breakable clone.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.97f;
	Loss = 0.5f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 12;
	Weight = 100;
	HeatConduct = 251;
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
	Update = &Element_PBCN::update;
	Graphics = &Element_PBCN::graphics;
	CtypeDraw = &Element_PCLN::ctypeDraw;
}

namespace
{
constexpr int POWER_ON = 10;
constexpr int SWITCHING_OFF = 9;
constexpr int SWITCH_REACH = 2;
constexpr float BREAKING_PRESSURE = 4.0f;
constexpr int BREAK_COUNTDOWN_MIN = 80;
constexpr int BREAK_COUNTDOWN_MAX = 119;
constexpr float AIR_PUSH = 0.1f;
constexpr int RED_GLOW_PER_LIFE = 10;
constexpr int GREEN_GLOW_PER_LIFE = 5;

// True when the countdown ran out and the clone was removed.
bool Break(Simulation* sim, int i, int x, int y)
{
	Particle& self = sim->parts[i];
	int cellX = x / CELL;
	int cellY = y / CELL;
	// Pressure starts the countdown only while none is running, so lasting pressure does not
	// restart it, and a later drop does not stop it. The decrement below runs in the same call: a
	// draw of 80 removes the clone on the 80th update, counting this one.
	if (!self.tmp2 && sim->pressureMap[cellY][cellX] > BREAKING_PRESSURE)
	{
		self.tmp2 = RandomGenerator::Instance().Between(BREAK_COUNTDOWN_MIN, BREAK_COUNTDOWN_MAX);
	}
	if (!self.tmp2)
	{
		return false;
	}
	self.vx += AIR_PUSH * sim->velocityXMap[cellY][cellX];
	self.vy += AIR_PUSH * sim->velocityYMap[cellY][cellX];
	// Wraps instead of overflowing for a countdown that a save or script set negative.
	self.tmp2 = int32_t(uint32_t(self.tmp2) - 1u);
	if (self.tmp2)
	{
		return false;
	}
	sim->KillPart(i);
	return true;
}

// An on clone switches its off neighbours on and follows a neighbour that is switching off.
void PushPower(Particle& self, int x, int y, Particle* parts, PositionMapRows pmap)
{
	// The map is indexed without a bounds test, so the pixel must lie at least two from every
	// edge.
	for (int rx = -SWITCH_REACH; rx <= SWITCH_REACH; rx++)
	{
		for (int ry = -SWITCH_REACH; ry <= SWITCH_REACH; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || PmapType(entry) != PT_PBCN)
			{
				continue;
			}
			Particle& neighbour = parts[PmapIndex(entry)];
			if (neighbour.life >= 1 && neighbour.life < POWER_ON)
			{
				// The scan goes on after this, so off neighbours visited later are still switched
				// on.
				self.life = SWITCHING_OFF;
			}
			else if (!neighbour.life)
			{
				neighbour.life = POWER_ON;
			}
		}
	}
}
}

int Element_PBCN::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	// A removed particle must not be used further, so this comes before learning and copying.
	if (Break(sim, i, x, y))
	{
		return 1;
	}
	Particle& self = parts[i];
	if (cloning::PoweredCloneLearns(sim, self))
	{
		cloning::LearnElement(sim, self, x, y, &cloning::RefusedByPoweredClone);
	}
	if (self.life != POWER_ON)
	{
		// From 9 the clone takes nine updates to reach 0, and it copies nothing meanwhile.
		if (self.life > 0)
		{
			self.life--;
		}
		return 0;
	}
	PushPower(self, x, y, parts, pmap);
	if (cloning::IsCloneable(sim, self.ctype))
	{
		cloning::PoweredCopy(sim, i, x, y);
	}
	return 0;
}

int Element_PBCN::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int&, int&,
	int&, int&, int&)
{
	// A clone that is on gains 100 red and 50 green. The 64-bit type keeps the products from
	// overflowing when "life" is a large negative number.
	int64_t k = std::min(particle->life, POWER_ON);
	colr = SaturatedSum(colr, RED_GLOW_PER_LIFE * k);
	colg = SaturatedSum(colg, GREEN_GLOW_PER_LIFE * k);
	return 0;
}
