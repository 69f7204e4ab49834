// PCLN: the powered clone. It finds its own sparks and pulls the state of its PCLN neighbours.
#include "simulation/elements/PCLN.h"

#include <algorithm>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/CloneEmission.h"
#include "simulation/elements/SaturatedSum.h"

void Element::Element_PCLN()
{
	Identifier = "DEFAULT_PT_PCLN";
	Name = "PCLN";
	Colour = 0x3B3B0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	Description = "Powered clone. When activated, duplicates any particles it touches.";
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
	Hardness = 1;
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
	Update = &Element_PCLN::update;
	Graphics = &Element_PCLN::graphics;
	CtypeDraw = &Element_PCLN::ctypeDraw;
}

namespace
{
constexpr int POWER_ON = 10;
constexpr int SWITCHING_OFF = 9;
constexpr int SWITCH_REACH = 2;
constexpr int LAST_FRESH_SPARK_LIFE = 3;
constexpr int GLOW_PER_LIFE = 10;

bool IsSwitchingOff(int life)
{
	return life >= 1 && life < POWER_ON;
}

// Each neighbour sees the life that the neighbours before it left.
void Switch(Particle& self, const Particle& neighbour)
{
	if (neighbour.type == PT_SPRK && neighbour.life >= 1 && neighbour.life <= LAST_FRESH_SPARK_LIFE)
	{
		if (neighbour.ctype == PT_PSCN)
		{
			self.life = POWER_ON;
		}
		else if (neighbour.ctype == PT_NSCN)
		{
			self.life = SWITCHING_OFF;
		}
		return;
	}
	if (neighbour.type != PT_PCLN)
	{
		return;
	}
	if (self.life == POWER_ON && IsSwitchingOff(neighbour.life))
	{
		self.life = SWITCHING_OFF;
	}
	else if (!self.life && neighbour.life == POWER_ON)
	{
		self.life = POWER_ON;
	}
}
}

int Element_PCLN::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.life > 0 && self.life != POWER_ON)
	{
		self.life--;
	}
	for (int rx = -SWITCH_REACH; rx <= SWITCH_REACH; rx++)
	{
		for (int ry = -SWITCH_REACH; ry <= SWITCH_REACH; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((rx || ry) && entry)
			{
				Switch(self, parts[PmapIndex(entry)]);
			}
		}
	}
	if (cloning::PoweredCloneLearns(sim, self))
	{
		cloning::LearnElement(sim, self, x, y, &cloning::RefusedByPoweredClone);
		if (!cloning::IsCloneable(sim, self.ctype))
		{
			return 0;
		}
	}
	if (self.life == POWER_ON)
	{
		cloning::PoweredCopy(sim, i, x, y);
	}
	return 0;
}

int Element_PCLN::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int&, int&,
	int&, int&, int&)
{
	int64_t glow = int64_t(GLOW_PER_LIFE) * std::min(particle->life, POWER_ON);
	colr = SaturatedSum(colr, glow);
	colg = SaturatedSum(colg, glow);
	return 0;
}

bool Element_PCLN::ctypeDraw(Simulation* sim, int i, int t, int v)
{
	if (t == PT_PSCN || t == PT_NSCN || t == PT_SPRK)
	{
		return false;
	}
	return Element::ctypeDrawVariantInTmp(sim, i, t, v);
}
