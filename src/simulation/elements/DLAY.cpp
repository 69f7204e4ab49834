// DLAY: the delay. Connected delays share one countdown, so a chain fires as one.
#include "simulation/elements/DLAY.h"

#include <algorithm>
#include <limits>

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_DLAY()
{
	Identifier = "DEFAULT_PT_DLAY";
	Name = "DLAY";
	Colour = 0x753590;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Conducts with temperature-dependent delay. (use HEAT/COOL).";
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
	HeatConduct = 0;
	DefaultProperties.temp = 277.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_DLAY::update;
	Graphics = &Element_DLAY::graphics;
}

namespace
{
constexpr float COLDEST = 274.15f;
// One frame of delay per kelvin above this temperature.
constexpr float NO_DELAY_TEMPERATURE = 272.65f;
constexpr double PERCENT_ZERO_TEMPERATURE = 273.15;
constexpr int SCAN_RADIUS = 2;
constexpr int SPARK_FRAMES_MAX = 3;
// The percentage saturates where adding it to a colour would leave the int range.
constexpr int PERCENTAGE_LIMIT = std::numeric_limits<int>::max() - 255;

bool Insulated(const Simulation* sim, int i, int n)
{
	return sim->TypeBetween(i, n, PT_INSL) == PT_INSL;
}

void MeetDelay(Particle& self, int i, Particle& other, int n)
{
	bool updatesLater = n > i;
	if (self.life && !other.life)
	{
		other.life = self.life + (updatesLater ? 1 : 0);
	}
	else if (!self.life && other.life)
	{
		self.life = other.life - (updatesLater ? 1 : 0);
	}
}
}

int Element_DLAY::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int old = self.life;
	if (self.life > 0)
	{
		self.life--;
	}
	if (self.temp <= COLDEST)
	{
		self.temp = COLDEST;
	}
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			Particle& other = parts[n];
			// The insulator test reads the neighbour's position: it is left for the neighbours that would act.
			switch (PmapType(entry))
			{
			case PT_SPRK:
				if (!self.life && other.life >= 1 && other.life <= SPARK_FRAMES_MAX && other.ctype == PT_PSCN &&
					!Insulated(sim, i, n))
				{
					self.life = TruncateToInt(self.temp - NO_DELAY_TEMPERATURE);
				}
				break;
			case PT_DLAY:
				if (!self.life != !other.life && !Insulated(sim, i, n))
				{
					MeetDelay(self, i, other, n);
				}
				break;
			case PT_NSCN:
				if (old == 1 && !Insulated(sim, i, n))
				{
					sim->CreatePart(-1, x + dx, y + dy, PT_SPRK);
				}
				break;
			default:
				break;
			}
		}
	}
	return 0;
}

int Element_DLAY::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int& colb,
	int&, int&, int&, int&)
{
	double above = particle->temp - PERCENT_ZERO_TEMPERATURE;
	if (!(above > 0.0))
	{
		return 0;
	}
	double percentage = double(float(particle->life)) / above * 100.0;
	int shown = int(std::clamp(percentage, double(-PERCENTAGE_LIMIT), double(PERCENTAGE_LIMIT)));
	colr += shown;
	colg += shown;
	colb += shown;
	return 0;
}
