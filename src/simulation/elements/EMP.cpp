// EMP: the electromagnetic pulse, breaking and heating activated electronics over the whole field at once.
#include "simulation/elements/EMP.h"

#include "common/Binomial.h"
#include "common/Maths.h"
#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Defines an element without an update callback; its effect comes from one pass over the whole
// particle list. That pass first turns the number of pulses into a fixed set of chances, then
// visits the active sparks, switches and wires. Those that count as conductors are heated and may
// break, and then the cells around each active particle are hit, with more kinds of target around
// a conductor than around another spark. Random draws against the prepared chances decide the
// effects, so a single pass stands for all the pulses together.
void Element::Element_EMP()
{
	Identifier = "DEFAULT_PT_EMP";
	Name = "EMP";
	Colour = 0x66AAFF;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Description = "Electromagnetic pulse. Breaks activated electronics.";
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
	Hardness = 3;
	Weight = 100;
	HeatConduct = 121;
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
	Graphics = &Element_EMP::graphics;
}

namespace
{
constexpr float CONDUCTOR_HEATING_CHANCE = 0.01f;
constexpr uint32_t CONDUCTOR_HEATING_STEPS = 4;
constexpr float CONDUCTOR_BREAKING_CHANCE = 1.0f / 48;
constexpr float METAL_HEATING_CHANCE = 1.0f / 280;
constexpr uint32_t METAL_HEATING_STEPS = 4;
constexpr float METAL_WEAKENING_CHANCE = 1.0f / 300;
constexpr float METAL_BREAKING_CHANCE = 1.0f / 160;
constexpr float WIFI_SCRAMBLING_CHANCE = 1.0f / 8;
constexpr float WIFI_BREAKING_CHANCE = 1.0f / 16;
constexpr float SWITCH_BREAKING_CHANCE = 1.0f / 100;
constexpr float SWITCH_HEATING_CHANCE = 0.01f;
constexpr uint32_t SWITCH_HEATING_STEPS = 5;
constexpr float RAY_BREAKING_CHANCE = 1.0f / 60;
constexpr float DELAY_SCRAMBLING_CHANCE = 1.0f / 70;

constexpr float HEATING_STEP = 3000.0f;
constexpr float SWITCH_HEATING_STEP = 2000.0f;
constexpr float BREAKING_HEAT = 1000.0f;
constexpr int BROKEN_ELECTRONICS_CHANCE = 2;
constexpr int BROKEN_ELECTRONICS_OUT_OF = 5;
constexpr int WIFI_TEMPERATURE_MAX = 9998;
constexpr int DELAY_TEMPERATURE_MAX = 255;
constexpr float CELSIUS_OFFSET = 273.15f;
constexpr int SWITCH_ON = 10;
constexpr int AREA_LEFT = -2;
constexpr int AREA_RIGHT = 3;
constexpr int AREA_VERTICAL = 2;

// The chances of one call, for the number of EMP particles set off in the frame.
struct Pulse
{
	// A table yields a number of heating steps, a float a plain yes or no. Both stay fixed for the
	// call, while the draws are made anew for each target.
	BinomialTable conductorHeating;
	float conductorBreaking;
	BinomialTable metalHeating;
	float metalWeakening;
	float weakMetalBreaking;
	// Used for metal weakened within this same call, which gets only half the pulses as trials.
	// The integer division makes that 0 for a single pulse, so one pulse can weaken PT_METL but
	// not break it as well.
	float weakenedMetalBreaking;
	float wifiScrambling;
	float wifiBreaking;
	float switchBreaking;
	BinomialTable switchHeating;
	float rayBreaking;
	float delayScrambling;

	// The chances are for at least one success in n trials, not n times the single chance: two
	// pulses at 1/8 give 1 - (7/8)² = 15/64, slightly under 2/8.
	explicit Pulse(int n)
		: conductorHeating(uint32_t(n), CONDUCTOR_HEATING_CHANCE, CONDUCTOR_HEATING_STEPS),
		  conductorBreaking(BinomialAtLeastOne(n, CONDUCTOR_BREAKING_CHANCE)),
		  metalHeating(uint32_t(n), METAL_HEATING_CHANCE, METAL_HEATING_STEPS),
		  metalWeakening(BinomialAtLeastOne(n, METAL_WEAKENING_CHANCE)),
		  weakMetalBreaking(BinomialAtLeastOne(n, METAL_BREAKING_CHANCE)),
		  weakenedMetalBreaking(BinomialAtLeastOne(n / 2, METAL_BREAKING_CHANCE)),
		  wifiScrambling(BinomialAtLeastOne(n, WIFI_SCRAMBLING_CHANCE)),
		  wifiBreaking(BinomialAtLeastOne(n, WIFI_BREAKING_CHANCE)),
		  switchBreaking(BinomialAtLeastOne(n, SWITCH_BREAKING_CHANCE)),
		  switchHeating(uint32_t(n), SWITCH_HEATING_CHANCE, SWITCH_HEATING_STEPS),
		  rayBreaking(BinomialAtLeastOne(n, RAY_BREAKING_CHANCE)),
		  delayScrambling(BinomialAtLeastOne(n, DELAY_SCRAMBLING_CHANCE))
	{
	}
};

bool Happens(float chance)
{
	return RandomGenerator::Instance().Uniform01() < chance;
}

void Heat(Particle& particle, float amount)
{
	particle.temp = ClampFloat(particle.temp + amount, MIN_TEMP, MAX_TEMP);
}

float Steps(const BinomialTable& table)
{
	// One uniform draw picks the whole count of steps; a count of 2 heats metal by 6000 degrees at
	// once, before Heat clamps the result.
	return float(table.Pick(RandomGenerator::Instance().Uniform01()));
}

bool IsActivePart(const Particle& particle)
{
	switch (particle.type)
	{
	case PT_SPRK:
		return true;
	case PT_SWCH:
		// A switch at rest, with life 0 or 10, is not active; any other life value makes it a
		// source of the pulse.
		return particle.life != 0 && particle.life != SWITCH_ON;
	case PT_WIRE:
		return particle.ctype > 0;
	default:
		return false;
	}
}

bool IsActiveConductor(const Particle& particle)
{
	if (particle.type != PT_SPRK)
	{
		// Expects a particle that has passed IsActivePart, so whatever is not a spark here is an
		// active switch or wire.
		return true;
	}
	switch (particle.ctype)
	{
	case PT_INST:
	case PT_PSCN:
	case PT_NSCN:
	case PT_NTCT:
	case PT_PTCT:
	case PT_SWCH:
		return true;
	// A spark on PT_METL, for instance, ends here: it is neither heated nor broken itself, and the
	// metal and PT_WIFI rules are skipped around it, but nearby delays, rays and switches are
	// still hit.
	default:
		return false;
	}
}

void ReplaceByBrokenElectronics(Simulation* sim, int n, int x, int y)
{
	// The heat must follow the creation, as it is meant for the new particle; a result of -1 means
	// none was made.
	if (sim->CreatePart(n, x, y, PT_BREC) != -1)
	{
		Heat(sim->parts[n], BREAKING_HEAT);
	}
}

// The rules that act only around an active conductor; true when the element was one of them.
bool AroundConductor(Simulation* sim, const Pulse& pulse, int n, int t, int x, int y)
{
	Particle& particle = sim->parts[n];
	switch (t)
	{
	case PT_METL:
		Heat(particle, HEATING_STEP * Steps(pulse.metalHeating));
		if (Happens(pulse.metalWeakening))
		{
			sim->ChangePartType(n, x, y, PT_BMTL);
			if (Happens(pulse.weakenedMetalBreaking))
			{
				sim->ChangePartType(n, x, y, PT_BRMT);
				Heat(particle, BREAKING_HEAT);
			}
		}
		return true;
	case PT_BMTL:
		Heat(particle, HEATING_STEP * Steps(pulse.metalHeating));
		if (Happens(pulse.weakMetalBreaking))
		{
			sim->ChangePartType(n, x, y, PT_BRMT);
			Heat(particle, BREAKING_HEAT);
		}
		return true;
	case PT_WIFI:
		if (Happens(pulse.wifiScrambling))
		{
			particle.temp = float(RandomGenerator::Instance().Between(0, WIFI_TEMPERATURE_MAX));
		}
		if (Happens(pulse.wifiBreaking))
		{
			ReplaceByBrokenElectronics(sim, n, x, y);
		}
		return true;
	default:
		return false;
	}
}

void AroundActivePart(Simulation* sim, const Pulse& pulse, int n, int t, int x, int y)
{
	Particle& particle = sim->parts[n];
	switch (t)
	{
	case PT_DLAY:
		if (Happens(pulse.delayScrambling))
		{
			// The draw is in degrees Celsius and the record in kelvin: 100 is stored as 373.15.
			particle.temp = float(RandomGenerator::Instance().Between(0, DELAY_TEMPERATURE_MAX)) + CELSIUS_OFFSET;
		}
		return;
	case PT_ARAY:
		if (Happens(pulse.rayBreaking))
		{
			ReplaceByBrokenElectronics(sim, n, x, y);
		}
		return;
	case PT_SWCH:
		if (Happens(pulse.switchBreaking))
		{
			sim->ChangePartType(n, x, y, PT_BREC);
		}
		// Type 0 marks an empty record, which must not be heated. A switch that has just become
		// PT_BREC still gets its heat.
		if (particle.type)
		{
			Heat(particle, SWITCH_HEATING_STEP * Steps(pulse.switchHeating));
		}
		return;
	default:
		return;
	}
}

void BreakConductor(Simulation* sim, const Pulse& pulse, int i, int x, int y)
{
	Heat(sim->parts[i], HEATING_STEP * Steps(pulse.conductorHeating));
	if (Happens(pulse.conductorBreaking))
	{
		// Two times in five the conductor becomes PT_BREC, otherwise PT_NTCT.
		bool broken = RandomGenerator::Instance().Chance(BROKEN_ELECTRONICS_CHANCE, BROKEN_ELECTRONICS_OUT_OF);
		sim->ChangePartType(i, x, y, broken ? PT_BREC : PT_NTCT);
	}
}

void PulseAround(Simulation* sim, const Pulse& pulse, int x, int y, bool conductor)
{
	// The area is 6 cells wide and 5 high, reaching one cell further to the right than to the
	// left. It includes the centre, so an active switch can also be hit by its own pulse, and the
	// areas of close particles overlap, which gives a shared cell several rounds of draws.
	for (int dx = AREA_LEFT; dx <= AREA_RIGHT; dx++)
	{
		for (int dy = -AREA_VERTICAL; dy <= AREA_VERTICAL; dy++)
		{
			int px = x + dx;
			int py = y + dy;
			if (!Simulation::InBounds(px, py))
			{
				continue;
			}
			uint32_t entry = sim->pmap[py][px];
			if (!entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int t = PmapType(entry);
			// The conductor rules come first and claim their elements; the rest, and everything
			// around a plain spark, goes to the second set.
			if (!(conductor && AroundConductor(sim, pulse, n, t, px, py)))
			{
				AroundActivePart(sim, pulse, n, t, px, py);
			}
		}
	}
}
}

void Element_EMP::applyPulse(Simulation* sim, int triggerCount)
{
	Pulse pulse(triggerCount);
	// Changes take effect during the pass: a switch broken from a lower index is no longer active
	// when its own index comes up.
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		const Particle& particle = sim->parts[i];
		if (!IsActivePart(particle))
		{
			continue;
		}
		int x = int(particle.x);
		int y = int(particle.y);
		// Decided before BreakConductor, which may change the type behind this reference, so a
		// conductor that breaks now still sends out its full pulse.
		bool conductor = IsActiveConductor(particle);
		if (conductor)
		{
			BreakConductor(sim, pulse, i, x, y);
		}
		PulseAround(sim, pulse, x, y, conductor);
	}
}

int Element_EMP::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	int life = particle->life;
	if (life != 0)
	{
		// Red and green rise with life while blue falls: life 100 gives 150, 150, 100. At life 0
		// the colour passed in stays.
		colr = int(float(life) * 1.5f);
		colg = colr;
		colb = 200 - life;
	}
	return 0;
}
