// CRAY: the particle ray emitter. The spark's element decides how the beam meets obstacles: PSCN destroys them,
// INST skips them, INWR tries every pixel and only walls stop it, anything else stops at the first.
#include "simulation/elements/CRAY.h"

#include <algorithm>
#include <cstdint>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/WavelengthColour.h"
#include "simulation/elements/FILT.h"

void Element::Element_CRAY()
{
	Identifier = "DEFAULT_PT_CRAY";
	Name = "CRAY";
	Colour = 0xBBFF00;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID;
	Description = "Particle Ray Emitter. Creates a beam of particles set by its ctype, with a range set by tmp.";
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
	Update = &Element_CRAY::update;
	CtypeDraw = &Element_CRAY::ctypeDraw;
	DefaultProperties.ctype = PT_SPRK;
}

namespace
{
constexpr int FRESH_SPARK_LIFE = 3;
constexpr int DEFAULT_RANGE = 255;
constexpr uint32_t BLACK_DECORATION = 0xFF000000;
constexpr int FILTER_FLASH = 4;
constexpr int LIGHTNING_BEAM_VALUE = 30;

// A FILT in the set-colour mode colours the beam with its own set, at full alpha.
uint32_t BeamColourOf(const Particle& filt)
{
	constexpr int CHANNEL_MAX = 255;
	WavelengthColour colour = WavelengthColourOf(uint32_t(Element_FILT::ownWavelengths(filt)));
	return BLACK_DECORATION | uint32_t(std::min(colour.red, CHANNEL_MAX)) << 16 |
		uint32_t(std::min(colour.green, CHANNEL_MAX)) << 8 | uint32_t(std::min(colour.blue, CHANNEL_MAX));
}

bool InField(int64_t x, int64_t y)
{
	return x >= 0 && x < XRES && y >= 0 && y < YRES;
}

bool IsUnlearnable(int t)
{
	return t == PT_PSCN || t == PT_CRAY || t == PT_INST || t == PT_METL || t == PT_SPRK;
}

// The last suitable particle of the 3 × 3 square, its own pixel included, gives the beam its element and temperature.
void Learn(Simulation* sim, Particle& self, int x, int y)
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = sim->photons[y + ry][x + rx];
			if (!entry)
			{
				entry = sim->pmap[y + ry][x + rx];
			}
			if (!entry || IsUnlearnable(PmapType(entry)))
			{
				continue;
			}
			self.ctype = PmapType(entry);
			self.temp = sim->parts[PmapIndex(entry)].temp;
		}
	}
}

struct Beam
{
	Simulation* sim;
	const Particle& emitter;
	int sparkElement;
	int64_t remaining;
	uint32_t colour = 0;
};

// What the beam does at an obstacle.
enum class Obstacle
{
	PASS,
	SPEND,
	STOP,
};

Obstacle Meet(Beam& beam, uint32_t entry)
{
	if (!entry)
	{
		return beam.sparkElement == PT_INST ? Obstacle::PASS : Obstacle::STOP;
	}
	Particle& met = beam.sim->parts[PmapIndex(entry)];
	int t = PmapType(entry);
	if (t == PT_FILT)
	{
		if (met.dcolour == BLACK_DECORATION)
		{
			beam.colour = BLACK_DECORATION;
		}
		else if (met.tmp)
		{
			beam.colour = beam.colour == BLACK_DECORATION ? 0 : beam.colour;
		}
		else
		{
			beam.colour = BeamColourOf(met);
		}
		met.life = FILTER_FLASH;
		return Obstacle::PASS;
	}
	if (t == PT_CRAY || beam.sparkElement == PT_INST)
	{
		return Obstacle::PASS;
	}
	if (beam.sparkElement == PT_PSCN && t != PT_DMND)
	{
		beam.sim->KillPart(PmapIndex(entry));
		return Obstacle::SPEND;
	}
	return Obstacle::STOP;
}

// False when creation failed, which costs no range.
bool Emit(Beam& beam, int x, int y)
{
	int ctype = beam.emitter.ctype;
	int n = beam.sim->CreatePart(-1, x, y, ctype & PMAPMASK, ctype >> PMAPBITS);
	if (n < 0)
	{
		return false;
	}
	Particle& made = beam.sim->parts[n];
	if (beam.colour)
	{
		made.dcolour = beam.colour;
	}
	made.temp = beam.emitter.temp;
	if (beam.emitter.life > 0)
	{
		made.life = beam.emitter.life;
	}
	return true;
}

void Fire(Simulation* sim, const Particle& self, int x, int y, int rx, int ry, int sparkElement)
{
	// A negative range never runs out inside the field.
	Beam beam = {sim, self, sparkElement, self.tmp ? self.tmp : DEFAULT_RANGE};
	int beamElement = self.ctype & PMAPMASK;
	// Wide arithmetic, because the gap comes from saves and scripts and may be any value.
	int64_t gap = int64_t(self.tmp2) + 1;
	int64_t px = x - rx * gap;
	int64_t py = y - ry * gap;
	for (; InField(px, py); px -= rx, py -= ry)
	{
		uint32_t entry = sim->pmap[py][px];
		bool blocked = sim->IsWallBlocking(int(px), int(py), beamElement) || (entry && sparkElement != PT_INWR);
		if (blocked)
		{
			Obstacle obstacle = Meet(beam, entry);
			if (obstacle == Obstacle::STOP)
			{
				return;
			}
			if (obstacle == Obstacle::PASS)
			{
				continue;
			}
		}
		else if (!Emit(beam, int(px), int(py)))
		{
			continue;
		}
		beam.remaining--;
		if (!beam.remaining)
		{
			return;
		}
	}
}
}

int Element_CRAY::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	int beamElement = self.ctype & PMAPMASK;
	if (self.ctype <= 0 || !sim->elements[beamElement].Enabled)
	{
		Learn(sim, self, x, y);
		return 0;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((!rx && !ry) || PmapType(entry) != PT_SPRK)
			{
				continue;
			}
			const Particle& spark = parts[PmapIndex(entry)];
			if (spark.life == FRESH_SPARK_LIFE)
			{
				Fire(sim, self, x, y, rx, ry, spark.ctype);
			}
		}
	}
	return 0;
}

bool Element_CRAY::ctypeDraw(Simulation* sim, int i, int t, int v)
{
	if (!Element::ctypeDrawVariantInCtype(sim, i, t, v))
	{
		return false;
	}
	Particle& self = sim->parts[i];
	if (t == PT_LIGH)
	{
		self.ctype |= LIGHTNING_BEAM_VALUE << PMAPBITS;
	}
	self.temp = sim->elements[t].DefaultProperties.temp;
	return true;
}
