// ARAY: the ray emitter. An ordinary ray sparks what it hits, takes the colour of filters and releases what a STOR
// holds; a ray fired from PSCN erases earlier rays and empties STOR particles.
#include "simulation/elements/ARAY.h"

#include <cstdint>

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FILT.h"

void Element::Element_ARAY()
{
	Identifier = "DEFAULT_PT_ARAY";
	Name = "ARAY";
	Colour = 0xFFBB00;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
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
	Description = "Ray Emitter. Rays create points when they collide.";
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_ARAY::update;
}

namespace
{
constexpr int FRESH_SPARK_LIFE = 3;
constexpr uint32_t BLACK_DECORATION = 0xFF000000;
constexpr int NO_EFFECT_MODE = 6;

// BRAY's "tmp": a point of an ordinary ray, the point where one ended on an earlier ray, a point of an erasing ray.
constexpr int RAY_POINT = 0;
constexpr int MEETING_POINT = 1;
constexpr int ERASING_POINT = 2;
constexpr int MEETING_LIFE = 1020;
constexpr int ERASING_POINT_LIFE = 2;
constexpr int ERASED_LIFE = 1;

constexpr int FILTER_FLASH = 4;
constexpr int ERASED_FILTER_FLASH = 2;
constexpr int STOR_TOUCHED_LIFE = 10;
constexpr int OPEN_SWITCH_ABOVE = 9;

struct Ray
{
	Simulation* sim;
	float temp;
	bool erasing;
	bool passesConductors;
	int wavelengths = 0;
	bool black = false;
};

void Blacken(const Ray& ray, Particle& particle)
{
	if (ray.black)
	{
		particle.dcolour = BLACK_DECORATION;
	}
}

// Elements both kinds of ray pass untouched.
bool IsTransparent(const Particle& particle)
{
	switch (particle.type)
	{
	case PT_INWR:
	case PT_WIFI:
	case PT_ARAY:
		return true;
	case PT_SPRK:
		return particle.ctype == PT_INWR;
	case PT_SWCH:
		return particle.life > OPEN_SWITCH_ABOVE;
	default:
		return false;
	}
}

void CreateRayPoint(const Ray& ray, int x, int y)
{
	int n = ray.sim->CreatePart(-1, x, y, PT_BRAY, -1);
	if (n < 0)
	{
		return;
	}
	Particle& point = ray.sim->parts[n];
	if (ray.erasing)
	{
		point.tmp = ERASING_POINT;
		point.life = ERASING_POINT_LIFE;
	}
	else
	{
		point.ctype = ray.wavelengths;
	}
	point.temp = ray.temp;
	Blacken(ray, point);
}

// The stored particle goes to the first place of the 3 × 3 square that takes it: the row below first, and in each
// row the STOR's own column, then the one to its right, then the one to its left.
void ReleaseStored(Simulation* sim, Particle& stor, int x, int y)
{
	constexpr int ROWS[] = {1, 0, -1};
	constexpr int COLUMNS[] = {0, 1, -1};
	for (int dy : ROWS)
	{
		for (int dx : COLUMNS)
		{
			int n = sim->CreatePart(-1, x + dx, y + dy, stor.tmp & PMAPMASK, -1);
			if (n < 0)
			{
				continue;
			}
			Particle& released = sim->parts[n];
			released.temp = stor.temp;
			released.life = stor.tmp2;
			released.tmp = TruncateToInt(stor.pavg0);
			released.ctype = TruncateToInt(stor.pavg1);
			stor.tmp = 0;
			stor.life = STOR_TOUCHED_LIFE;
			return;
		}
	}
}

// An ordinary ray runs on through the meeting points of earlier rays and ends on any other ray point; beyond its
// first place it turns a plain point into a meeting point.
bool MeetRayPoint(const Ray& ray, Particle& point, bool first)
{
	Blacken(ray, point);
	if (point.tmp == MEETING_POINT)
	{
		point.life = MEETING_LIFE;
		return true;
	}
	if (point.tmp == RAY_POINT && !first)
	{
		point.life = MEETING_LIFE;
		point.tmp = MEETING_POINT;
		if (!point.ctype)
		{
			point.ctype = ray.wavelengths;
		}
	}
	return false;
}

// True when the ordinary ray goes on past the particle it met at (x, y).
bool MeetOrdinary(Ray& ray, Particle& met, int x, int y, bool first)
{
	switch (met.type)
	{
	case PT_BRAY:
		return MeetRayPoint(ray, met, first);
	case PT_FILT:
		if (met.tmp != NO_EFFECT_MODE)
		{
			ray.wavelengths = Element_FILT::transformWavelengths(met, ray.wavelengths);
			if (!ray.wavelengths)
			{
				return false;
			}
		}
		ray.black = met.dcolour == BLACK_DECORATION;
		met.life = FILTER_FLASH;
		return true;
	case PT_STOR:
		if (!met.tmp)
		{
			met.life = STOR_TOUCHED_LIFE;
			return true;
		}
		ReleaseStored(ray.sim, met, x, y);
		return true;
	default:
		break;
	}
	if (IsTransparent(met))
	{
		return true;
	}
	if (first)
	{
		return false;
	}
	ray.sim->CreatePart(-1, x, y, PT_SPRK, -1);
	if (!ray.passesConductors)
	{
		return false;
	}
	uint32_t now = ray.sim->pmap[y][x];
	if (PmapType(now) != PT_SPRK)
	{
		return false;
	}
	int sparked = ray.sim->parts[PmapIndex(now)].ctype;
	return sparked >= 0 && sparked < PT_NUM && (ray.sim->elements[sparked].Properties & PROP_CONDUCTS);
}

// True when the erasing ray goes on past the particle it met.
bool MeetErasing(Ray& ray, Particle& met)
{
	switch (met.type)
	{
	case PT_BRAY:
		met.tmp = ERASING_POINT;
		met.life = ERASED_LIFE;
		Blacken(ray, met);
		return true;
	case PT_STOR:
		met.tmp = 0;
		met.life = 0;
		return true;
	case PT_FILT:
		ray.black = met.dcolour == BLACK_DECORATION;
		met.life = ERASED_FILTER_FLASH;
		return true;
	default:
		return IsTransparent(met);
	}
}

void Fire(Simulation* sim, const Particle& emitter, int x, int y, int dx, int dy, int sparkElement)
{
	Ray ray = {sim, emitter.temp, sparkElement == PT_PSCN, sparkElement == PT_INST};
	int stepX = -dx;
	int stepY = -dy;
	bool first = true;
	for (int px = x + stepX, py = y + stepY; Simulation::InBounds(px, py); px += stepX, py += stepY, first = false)
	{
		uint32_t entry = sim->pmap[py][px];
		if (!entry)
		{
			CreateRayPoint(ray, px, py);
			continue;
		}
		Particle& met = sim->parts[PmapIndex(entry)];
		bool goesOn = ray.erasing ? MeetErasing(ray, met) : MeetOrdinary(ray, met, px, py, first);
		if (!goesOn)
		{
			return;
		}
	}
}
}

int Element_ARAY::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	if (parts[i].life)
	{
		return 0;
	}
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || PmapType(entry) != PT_SPRK)
			{
				continue;
			}
			const Particle& spark = parts[PmapIndex(entry)];
			if (spark.life == FRESH_SPARK_LIFE)
			{
				Fire(sim, parts[i], x, y, dx, dy, spark.ctype);
			}
		}
	}
	return 0;
}
