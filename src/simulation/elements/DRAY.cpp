// DRAY: the duplicator ray. "tmp" is the copy length (0: up to the end marker in "ctype", or up to the first empty
// pixel without one), "tmp2" the gap between the line and its copy.
#include "simulation/elements/DRAY.h"

#include <cstdint>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

void Element::Element_DRAY()
{
	Identifier = "DEFAULT_PT_DRAY";
	Name = "DRAY";
	Colour = 0xFFFF00;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Description = "Duplicator ray. Replicates a line of particles in front of it.";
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
	Update = &Element_DRAY::update;
	// Drawn as one flat pixel of the element colour.
	Graphics = nullptr;
	CtypeDraw = &Element::ctypeDrawVariantInCtype;
}

namespace
{
constexpr int FRESH_SPARK_LIFE = 3;

bool InField(int64_t x, int64_t y)
{
	return x >= 0 && x < XRES && y >= 0 && y < YRES;
}

// A line from (x, y) with step (dx, dy); positions are wide, because the gap comes from saves and scripts.
struct Line
{
	int64_t x, y;
	int dx, dy;

	int64_t X(int64_t k) const
	{
		return x + k * dx;
	}
	int64_t Y(int64_t k) const
	{
		return y + k * dy;
	}
	bool Inside(int64_t k) const
	{
		return InField(X(k), Y(k));
	}
};

struct Copy
{
	Simulation* sim;
	int length;
	int64_t gap;
	int marker;
	int markerVariant;
	int sparkElement;
};

// Copies energy particles when the first particle in front of the ray is one.
bool CopiesEnergy(const Simulation* sim, const Line& source)
{
	for (int64_t k = 0; source.Inside(k); k++)
	{
		if (sim->pmap[source.Y(k)][source.X(k)])
		{
			return false;
		}
		if (sim->photons[source.Y(k)][source.X(k)])
		{
			return true;
		}
	}
	return false;
}

bool IsMarker(const Simulation* sim, const Copy& copy, const Line& source, int64_t k, const uint32_t (*map)[XRES])
{
	if (copy.marker && (sim->elements[copy.marker].Properties & TYPE_ENERGY))
	{
		map = sim->photons.get();
	}
	uint32_t entry = map[source.Y(k)][source.X(k)];
	if (PmapType(entry) != copy.marker)
	{
		return false;
	}
	return copy.marker != PT_LIFE || sim->parts[PmapIndex(entry)].ctype == copy.markerVariant;
}

// The index along the line of the stop position and the number of source pixels before the copy. At the field's
// edge the stop falls on the last pixel inside and every walked pixel is copied.
void FindStop(const Simulation* sim, const Copy& copy, const Line& source, const uint32_t (*map)[XRES],
	int64_t& stop, int64_t& count)
{
	for (int64_t k = 0;; k++)
	{
		if (!source.Inside(k))
		{
			stop = k - 1;
			count = k;
			return;
		}
		bool found = copy.length > 0 ? k == copy.length - 1 :
			copy.marker ? IsMarker(sim, copy, source, k, map) : !map[source.Y(k)][source.X(k)];
		if (found)
		{
			stop = k;
			count = copy.length > 0 ? copy.length : k;
			return;
		}
	}
}

void CopyOne(const Copy& copy, uint32_t (*map)[XRES], uint32_t sourceEntry, int x, int y)
{
	Simulation* sim = copy.sim;
	if (copy.sparkElement == PT_PSCN && map[y][x])
	{
		sim->KillPart(PmapIndex(map[y][x]));
	}
	int t = PmapType(sourceEntry);
	int m = -1;
	if (t == PT_SPRK)
	{
		m = sim->CreatePart(-1, x, y, PT_METL);
		if (m >= 0)
		{
			sim->ChangePartType(m, x, y, PT_SPRK);
		}
	}
	else if (t)
	{
		m = sim->CreatePart(-1, x, y, t);
	}
	if (m < 0)
	{
		return;
	}
	sim->parts[m] = sim->parts[PmapIndex(sourceEntry)];
	sim->parts[m].x = float(x);
	sim->parts[m].y = float(y);
}

void Fire(const Copy& copy, int x, int y, int rx, int ry)
{
	Simulation* sim = copy.sim;
	Line source = {x - rx, y - ry, -rx, -ry};
	uint32_t (*map)[XRES] = CopiesEnergy(sim, source) ? sim->photons.get() : sim->pmap.get();
	int64_t stop = 0;
	int64_t count = 0;
	FindStop(sim, copy, source, map, stop, count);
	Line destination = {source.X(stop + copy.gap), source.Y(stop + copy.gap), -rx, -ry};
	if (!count || !destination.Inside(0))
	{
		return;
	}
	for (int64_t k = 0; k < count && destination.Inside(k); k++)
	{
		uint32_t sourceEntry = map[source.Y(k)][source.X(k)];
		CopyOne(copy, map, sourceEntry, int(destination.X(k)), int(destination.Y(k)));
	}
}
}

int Element_DRAY::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.tmp2 < 0)
	{
		self.tmp2 = 0;
	}
	if (self.tmp < 0)
	{
		self.tmp = 0;
	}
	if (self.life)
	{
		return 0;
	}
	Copy copy = {sim, self.tmp, int64_t(self.tmp2) + (self.tmp > 0), self.ctype & PMAPMASK, self.ctype >> PMAPBITS, 0};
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
			bool diagonal = rx && ry;
			if (spark.life != FRESH_SPARK_LIFE || (spark.ctype == PT_INWR && diagonal))
			{
				continue;
			}
			copy.sparkElement = spark.ctype;
			Fire(copy, x, y, rx, ry);
		}
	}
	return 0;
}
