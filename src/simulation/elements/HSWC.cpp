// HSWC: the heat switch; life 10 is on, 1..9 switching off, 0 off. The core's heat exchange reads the state.
#include "simulation/elements/HSWC.h"

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Sets up a solid whose life is its switch state and hooks up the update and drawing callbacks. A
// particle at life 10 scans the five-by-five square around it: it switches on neighbours at 0 and
// drops to 9 itself beside one that is counting down. Below 10 an update does no more than count
// life down, so both changes spread by way of particles that are fully on. The same life sets how
// red the switch is drawn.
void Element::Element_HSWC()
{
	Identifier = "DEFAULT_PT_HSWC";
	Name = "HSWC";
	Colour = 0x3B0A0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Heat switch. Conducts heat only when activated.";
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
	Update = &Element_HSWC::update;
	Graphics = &Element_HSWC::graphics;
}

namespace
{
constexpr int SWITCH_ON = 10;
constexpr int TURNING_OFF = 9;
constexpr int SCAN_RADIUS = 2;
constexpr int FILT_MODE = 1;
constexpr uint32_t FILT_NUMBER_BASE = 0x10000000;
constexpr uint32_t TEMPERATURE_LIMIT = 10000;
constexpr int GLOW_STEP = 19;

void TakeFiltTemperature(Particle& self, const Particle& filt)
{
	// Unsigned arithmetic lets one comparison reject both ends: 0x10000000 + 300 gives a temp of
	// 300, while 0x0FFFFFFF wraps to 4294967295 and is ignored.
	uint32_t value = uint32_t(filt.ctype) - FILT_NUMBER_BASE;
	if (value < TEMPERATURE_LIMIT)
	{
		self.temp = float(value);
	}
}
}

int Element_HSWC::update(Simulation*, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.life != SWITCH_ON)
	{
		if (self.life > 0)
		{
			self.life--;
		}
		return 0;
	}
	int mode = self.tmp;
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			Particle& other = parts[PmapIndex(entry)];
			int t = PmapType(entry);
			if (t == PT_HSWC)
			{
				if (other.life >= 1 && other.life <= TURNING_OFF)
				{
					// The scan carries on, so in this same call the particle can still switch on
					// neighbours at 0.
					self.life = TURNING_OFF;
				}
				else if (other.life == 0)
				{
					other.life = SWITCH_ON;
				}
			}
			else if (t == PT_FILT && mode == FILT_MODE && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)
			{
				// Filters count only in the eight touching pixels; with several valid ones, the
				// last scanned wins.
				TakeFiltTemperature(self, other);
			}
		}
	}
	return 0;
}

int Element_HSWC::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int&, int&, int&, int&,
	int&, int&)
{
	int life = particle->life;
	// Life 4 adds 76 red; life above 10 stays at 190.
	colr += life < SWITCH_ON + 1 ? GLOW_STEP * life : GLOW_STEP * SWITCH_ON;
	return 0;
}
