// C5: a solid explosive set off by anything cold; it holds a photon that reaches it for one frame.
#include "simulation/elements/C5.h"

#include <cstdint>

#include "common/RandomGenerator.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/WavelengthColour.h"

void Element::Element_C5()
{
	Identifier = "DEFAULT_PT_C5";
	Name = "C-5";
	Colour = 0x2050E0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	Description = "Cold explosive, set off by anything cold.";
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
	HeatConduct = 88;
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
	Update = &Element_C5::update;
	Graphics = &Element_C5::graphics;
}

namespace
{
constexpr float COLD = 100.0f;
constexpr int HEAT_SWITCH_ON = 10;
constexpr int TRIGGER_CHANCE = 6;
constexpr int FLAME_LIFE_MIN = 50;
constexpr int FLAME_LIFE_MAX = 199;
constexpr float BLAST_PRESSURE = 1.5f;
// The held photon's velocity and offset are kept in 1/255 units.
constexpr float PACKING_UNIT = 0.003921569f;
constexpr int GLOW_ALPHA = 100;

bool Triggers(const Simulation* sim, const Particle& neighbour)
{
	if (neighbour.type == PT_HFLM)
	{
		return true;
	}
	if (neighbour.temp >= COLD || !sim->elements[neighbour.type].HeatConduct)
	{
		return false;
	}
	return neighbour.type != PT_HSWC || neighbour.life == HEAT_SWITCH_ON;
}

float LowHalf(int32_t packed)
{
	return float(int16_t(uint32_t(packed) & 0xFFFF)) * PACKING_UNIT;
}

float HighHalf(int32_t packed)
{
	return float(int16_t(uint32_t(packed) >> 16)) * PACKING_UNIT;
}

void ReleasePhoton(Simulation* sim, Particle& holder, int x, int y)
{
	int photon = sim->CreatePart(-3, x, y, PT_PHOT);
	if (photon >= 0)
	{
		Particle& light = sim->parts[photon];
		light.ctype = holder.ctype;
		light.x += LowHalf(holder.tmp2);
		light.y += HighHalf(holder.tmp2);
		light.vx = LowHalf(holder.tmp);
		light.vy = HighHalf(holder.tmp);
		light.temp = holder.temp;
	}
	holder.ctype = 0;
	holder.tmp = 0;
	holder.tmp2 = 0;
}
}

int Element_C5::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	RandomGenerator& random = RandomGenerator::Instance();
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if (!entry || PmapType(entry) == PT_C5)
			{
				continue;
			}
			Particle& neighbour = parts[PmapIndex(entry)];
			if (!Triggers(sim, neighbour) || !random.Chance(1, TRIGGER_CHANCE))
			{
				continue;
			}
			sim->ChangePartType(i, x, y, PT_HFLM);
			if (!parts[i].type)
			{
				return 1;
			}
			parts[i].temp = 0.0f;
			neighbour.temp = 0.0f;
			parts[i].life = random.Between(FLAME_LIFE_MIN, FLAME_LIFE_MAX);
			sim->pressureMap[y / CELL][x / CELL] += BLAST_PRESSURE;
		}
	}
	if (parts[i].ctype && !parts[i].life)
	{
		ReleasePhoton(sim, parts[i], x, y);
	}
	return 0;
}

int Element_C5::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	if (!particle->ctype)
	{
		return 0;
	}
	WavelengthColour colour = WavelengthColourOf(uint32_t(particle->ctype));
	colr = firer = colour.red;
	colg = fireg = colour.green;
	colb = fireb = colour.blue;
	firea = GLOW_ALPHA;
	pixelMode = (pixelMode & ~PMODE_FLAT) | FIRE_ADD | PMODE_ADD | NO_DECO;
	return 0;
}
