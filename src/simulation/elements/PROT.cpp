// PROT: protons, energy particles that heat and energise what they pass and fuse into heavier elements.
#include "simulation/elements/PROT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SaturatedSum.h"

// Registers the proton and drives its flight. Each update drains some air pressure, then either
// ages the proton over an empty pixel or lets it act on the particle there. After that, collision
// energy gathered in tmp turns it into an element; with none gathered, it looks for another proton
// to hit head-on. Such a hit removes the updating proton and leaves the energy in its partner's
// tmp, which the partner's own update uses up later.
void Element::Element_PROT()
{
	Identifier = "DEFAULT_PT_PROT";
	Name = "PROT";
	Colour = 0x990000;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;
	Properties = TYPE_ENERGY;
	Description = "Protons. Transfer heat to materials, and removes sparks.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 1.0f;
	Loss = 1.0f;
	Collision = -0.99f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 61;
	DefaultProperties.temp = 295.15f;
	DefaultProperties.life = 75;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PROT::update;
	Graphics = &Element_PROT::graphics;
	Create = &Element_PROT::create;
}

namespace
{
constexpr int LIFE = 680;
constexpr float PRESSURE_DRAIN = 0.003f;
constexpr int UNSPARKED_LIFE = 44;
constexpr int ENERGISED_LIFE = 40;
constexpr int ENERGISED_BELOW = 4;
constexpr float IGNITION_TEMPERATURE = 773.15f;
constexpr int MAX_FUSION_PROTONS = 340;
constexpr float FUSION_PRESSURE = 6.0f;
constexpr float HEAD_ON_MIN = 3.12659f;
constexpr float HEAD_ON_MAX = 3.15659f;
constexpr float FULL_TURN = 6.28319f;
constexpr float FUSION_ENERGY = 10.0f;

// Callers compute in 64 bits and narrow here, so extreme life values end at the int limits instead
// of overflowing.
int32_t Saturated(int64_t value)
{
	return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Closes a quarter of the gap and leaves the proton's own temperature alone: a proton at 1000 K
// brings a target at 300 K to 475 K.
void ExchangeHeat(const Particle& proton, Particle& target)
{
	target.temp = ClampFloat(target.temp + (proton.temp - target.temp) * 0.25f, 0.0f, MAX_TEMP);
}

// The element that gathered collision energy turns the proton into.
int FusionProduct(int energy)
{
	if (energy > 500000)
	{
		return PT_SING;
	}
	if (energy > 700)
	{
		return PT_PLUT;
	}
	if (energy > 420)
	{
		return PT_URAN;
	}
	if (energy > 310)
	{
		return PT_POLO;
	}
	if (energy > 250)
	{
		return PT_PLSM;
	}
	if (energy > 100)
	{
		return PT_O2;
	}
	if (energy > 50)
	{
		return PT_CO2;
	}
	return PT_NBLE;
}

// The outer limits are tested before the inner ones, or the large shifts would never be reached.
// From 273.15 to 373.15 K, both included, the target is left as it is.
float WirelessShift(float protonTemp)
{
	if (protonTemp < 173.15f)
	{
		return -1000.0f;
	}
	if (protonTemp < 273.15f)
	{
		return -100.0f;
	}
	if (protonTemp > 473.15f)
	{
		return 1000.0f;
	}
	if (protonTemp > 373.15f)
	{
		return 100.0f;
	}
	return 0.0f;
}

// Deuterium fusing under the proton; true when it fused (the deuterium is gone).
bool FuseDeuterium(Simulation* sim, int u, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& deuterium = sim->parts[u];
	float& pressure = sim->pressureMap[y / CELL][x / CELL];
	// Long life raises the chance and pressure lowers it: life 600 at pressure 2.5 gives 6 + 4 -
	// 2, so 8 in 200. High pressure can make the numerator negative.
	int numerator = Saturated(int64_t(deuterium.life / 100) + (4 - int64_t(TruncateToInt(pressure))));
	if (!random.Chance(numerator, 200))
	{
		return false;
	}
	float heat = ClampFloat(float(Saturated(int64_t(deuterium.life) * 500)) + deuterium.temp, 0.0f, MAX_TEMP);
	// One proton per 50 life, at least one: life 600 gives 12, and the cap is reached at life
	// 17000.
	int count = std::clamp(deuterium.life / 50, 1, MAX_FUSION_PROTONS);
	for (int k = 0; k < count; k++)
	{
		int n = sim->CreatePart(-3, x, y, PT_PROT);
		if (n >= 0)
		{
			sim->parts[n].temp = heat;
		}
		else if (sim->firstFreeParticle < 0)
		{
			// With no free slot left the remaining attempts would fail too. Other failures only
			// skip one proton.
			break;
		}
	}
	// Uses the planned count, even when fewer protons were created.
	pressure -= float(count) * FUSION_PRESSURE;
	sim->KillPart(u);
	return true;
}

// Acts on the particle u under the proton; 1 when the proton itself was removed.
int ActOn(Simulation* sim, int i, int u, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	Particle& proton = sim->parts[i];
	Particle& target = sim->parts[u];
	int t = target.type;
	const Element& element = sim->elements[t];
	switch (t)
	{
	case PT_SPRK:
		sim->ChangePartType(u, x, y, target.ctype);
		if (!target.type)
		{
			return 0;
		}
		// The restored conductor ends above ENERGISED_BELOW if its life was not negative, so a
		// proton passing right afterwards does not energise it again.
		target.life = SaturatedSum(target.life, UNSPARKED_LIFE);
		target.ctype = 0;
		break;
	case PT_DEUT:
		if (FuseDeuterium(sim, u, x, y))
		{
			return 0;
		}
		break;
	case PT_LCRY:
		if (target.life > 5 && random.Chance(1, 10))
		{
			sim->ChangePartType(i, x, y, PT_PHOT);
			if (!proton.type)
			{
				return 1;
			}
			proton.life = Saturated(int64_t(proton.life) * 2);
			proton.ctype = 0x3FFFFFFF;
		}
		break;
	case PT_EXOT:
		target.ctype = PT_PROT;
		break;
	case PT_WIFI:
		target.temp = ClampFloat(target.temp + WirelessShift(proton.temp), 0.0f, MAX_TEMP);
		// Leaves before the heat exchange, so a proton moves this temperature only by the fixed
		// shifts.
		return 0;
	default:
		if (proton.temp > IGNITION_TEMPERATURE && (element.Flammable || element.Explosive || t == PT_BANG))
		{
			int flammable = element.Flammable;
			if (sim->CreatePart(u, x, y, PT_FIRE) == u)
			{
				target.temp += ClampFloat(float(flammable) * 5.0f, 0.0f, MAX_TEMP);
				sim->pressureMap[y / CELL][x / CELL] += 1.0f;
			}
		}
		else if ((element.Properties & PROP_CONDUCTS) && target.life <= ENERGISED_BELOW)
		{
			// Life from 0 to 4 becomes 40 to 44, which is above the limit, so repeated passes do
			// not pile up.
			target.life += ENERGISED_LIFE;
		}
		break;
	}
	// The cases above can leave the slot empty, and an empty slot must not be heated.
	if (target.type)
	{
		ExchangeHeat(proton, target);
	}
	return 0;
}

// The proton is removed even when no product could be created. An energy of 800 gives plutonium,
// with 80000 as its temperature before the clamp to MAX_TEMP.
int Transmute(Simulation* sim, int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int energy = sim->parts[i].tmp;
	int dy = random.Between(-1, 1);
	int dx = random.Between(-1, 1);
	int n = sim->CreatePart(-1, x + dx, y + dy, FusionProduct(energy));
	if (n >= 0)
	{
		sim->parts[n].temp = ClampFloat(float(energy) * 100.0f, 0.0f, MAX_TEMP);
	}
	sim->KillPart(i);
	return 1;
}

float Direction(const Particle& particle)
{
	return std::atan2(-particle.vy, particle.vx);
}

int MeetHeadOn(Simulation* sim, int i, int x, int y)
{
	uint32_t entry = sim->photons[y][x];
	int other = PmapIndex(entry);
	// Whether another proton is met is a toss-up in a crowd; found with no branch, it is tested only together with
	// the energy, and the partner's record, often far off in the array, is read whichever way: without a partner,
	// the proton's own record stands in, and its energy then counts for nothing.
	bool meets = (entry != 0) & (other != i) & (PmapType(entry) == PT_PROT);
	Particle& proton = sim->parts[i];
	// A mask rather than a choice, which the compiler would make a branch.
	Particle& partner = sim->parts[i ^ ((other ^ i) & -int(meets))];
	// Sum of both squared speeds. Two protons at their starting speed of 2 reach only 8, below the
	// 10 needed; at speed 3 each they reach 18.
	float energy = partner.vy * partner.vy + partner.vx * partner.vx + (proton.vy * proton.vy + proton.vx * proton.vx);
	// Too little energy rules out a fusion whatever the directions, so most meetings need no arc tangent.
	bool mayFuse = meets & !(energy <= FUSION_ENERGY);
	if (!mayFuse)
	{
		return 0;
	}
	// Opposite directions differ by half a turn, and the wrap below brings negative differences
	// into the same range: -1.5708 minus 1.5708 becomes about 3.1416. The window allows about
	// 0.015 radians either way.
	float difference = Direction(proton) - Direction(partner);
	if (difference < 0.0f)
	{
		difference += FULL_TURN;
	}
	if (difference <= HEAD_ON_MIN || difference >= HEAD_ON_MAX)
	{
		return 0;
	}
	// The energy is added up, so several hits before the partner's next update can together reach
	// a heavier product.
	partner.tmp = SaturatedSum(partner.tmp, int64_t(TruncateToInt(energy)));
	sim->KillPart(i);
	return 1;
}
}

void Element_PROT::create(Simulation* sim, int i, int, int, int, int)
{
	// 0.17453 radians is ten degrees, so steps 0 to 35 cover the circle without repeating the
	// first direction.
	float angle = float(RandomGenerator::Instance().Between(0, 35)) * 0.17453f;
	Particle& proton = sim->parts[i];
	proton.vx = 2.0f * std::cos(angle);
	proton.vy = 2.0f * std::sin(angle);
	proton.life = LIFE;
}

int Element_PROT::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	sim->pressureMap[y / CELL][x / CELL] -= PRESSURE_DRAIN;
	uint32_t entry = pmap[y][x];
	Particle& proton = parts[i];
	if (!entry)
	{
		// Life falls only over empty pixels, so a proton inside material does not age. One whose
		// life is already 0 is not removed here.
		if (proton.life)
		{
			proton.life--;
			if (!proton.life)
			{
				sim->KillPart(i);
				return 1;
			}
		}
	}
	else if (ActOn(sim, i, PmapIndex(entry), x, y))
	{
		return 1;
	}
	// Tested before looking for a partner, so a proton that carries energy never starts another
	// collision itself.
	if (proton.tmp)
	{
		return Transmute(sim, i, x, y);
	}
	return MeetHeadOn(sim, i, x, y);
}

int Element_PROT::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int& firea,
	int& firer, int& fireg, int& fireb)
{
	firea = 7;
	firer = 250;
	fireg = 170;
	fireb = 170;
	pixelMode |= FIRE_BLEND;
	return 1;
}
