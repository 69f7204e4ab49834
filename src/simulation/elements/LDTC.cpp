// LDTC: the linear detector. A find sparks the conductor on the opposite side or colours the FILT row there.
#include "simulation/elements/LDTC.h"

#include <cstdint>
#include <cstdlib>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/FILT.h"
#include "simulation/elements/SPRK.h"
#include "simulation/elements/SensorSpark.h"

// Watches along straight lines through itself: update looks at the eight touching pixels for an
// output, and for each one ScanBehind walks the opposite way until a particle or a limit ends the
// walk. The detector's own fields steer it: ctype is what to look for, life the pixels skipped,
// tmp the reach and tmp2 the option bits. A hit sparks a conductor, or passes the found particle's
// wavelengths to ColourFilterRow. Each output is scanned for separately, so several can fire in
// one frame.
void Element::Element_LDTC()
{
	Identifier = "DEFAULT_PT_LDTC";
	Name = "LDTC";
	Colour = 0x66FF66;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	Description = "Linear detector. Scans in 8 directions for particles with its ctype and creates a spark on the opposite side.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.96f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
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
	Update = &Element_LDTC::update;
	CtypeDraw = &Element::ctypeDrawVariantInTmp;
}

namespace
{
constexpr int INVERT_MATCH = 0x1;
constexpr int IGNORE_ENERGY = 0x2;
constexpr int NO_FILT_OUTPUTS = 0x4;
constexpr int KEEP_SEARCHING = 0x8;

enum class Output
{
	NONE,
	SPARK,
	FILT,
};

// A conductor counts only while its life is 0. FILT is an output unless its option bit switches it
// off.
Output OutputOf(const Simulation* sim, const Particle& neighbour, int options)
{
	int t = neighbour.type;
	if ((sim->elements[t].Properties & PROP_CONDUCTS) && !RefusesSensorSpark(t) && !neighbour.life)
	{
		return Output::SPARK;
	}
	if (t == PT_FILT && !(options & NO_FILT_OUTPUTS))
	{
		return Output::FILT;
	}
	return Output::NONE;
}

// The found type against the whole "ctype"; a LIFE ctype also asks for the variant above its element bits.
bool Matches(const Particle& found, int ctype)
{
	if (found.type != ctype)
	{
		return false;
	}
	return found.type != PT_LIFE || found.ctype == (ctype >> PMAPBITS);
}

// A ctype with no element bits fires on whatever is found, and INVERT_MATCH does not change that.
bool Triggers(const Particle& found, int ctype, int options)
{
	bool matches = Matches(found, ctype) != bool(options & INVERT_MATCH);
	return !(ctype & PMAPMASK) || matches;
}

// Whether the particle carries wavelengths for a FILT output, and which.
bool WavelengthsOf(const Particle& found, int& wavelengths)
{
	switch (found.type)
	{
	case PT_PHOT:
	case PT_BRAY:
		wavelengths = found.ctype;
		return true;
	case PT_FILT:
		wavelengths = Element_FILT::ownWavelengths(found);
		return true;
	default:
		return false;
	}
}

void ColourFilterRow(Simulation* sim, Particle& first, int x, int y, int nx, int ny, int wavelengths)
{
	first.ctype = wavelengths;
	// Starts two steps out because the first FILT is already coloured. The bounds test must stay
	// ahead of the map read.
	for (int px = x + 2 * nx, py = y + 2 * ny; Simulation::InBounds(px, py) && PmapType(sim->pmap[py][px]) == PT_FILT;
		px += nx, py += ny)
	{
		sim->parts[PmapIndex(sim->pmap[py][px])].ctype = wavelengths;
	}
}

// Scans the line leading away from output n at offset (nx, ny); distances are 64-bit because life and tmp come
// from saves.
void ScanBehind(Simulation* sim, const Particle& self, int x, int y, int n, int nx, int ny, Output output, int options)
{
	int64_t skipped = self.life;
	int64_t reach = self.tmp;
	// With life 2 and tmp 3 the pixels at distances 3, 4 and 5 are read and 6 ends the scan. A tmp
	// of 0 leaves the field's edge as the limit.
	for (int64_t distance = skipped + 1;; distance++)
	{
		if (reach && std::llabs(distance) > skipped + reach)
		{
			return;
		}
		int64_t px = x - nx * distance;
		int64_t py = y - ny * distance;
		if (px < 0 || px >= XRES || py < 0 || py >= YRES)
		{
			return;
		}
		uint32_t entry = sim->pmap[py][px];
		// The photon map is consulted only where the ordinary map is empty.
		if (!entry && !(options & IGNORE_ENERGY))
		{
			entry = sim->photons[py][px];
		}
		if (!entry)
		{
			continue;
		}
		const Particle& found = sim->parts[PmapIndex(entry)];
		if (!Triggers(found, self.ctype, options))
		{
			if (options & KEEP_SEARCHING)
			{
				continue;
			}
			return;
		}
		if (output == Output::SPARK)
		{
			Element_SPRK::sparkPlain(sim, n, x + nx, y + ny);
			return;
		}
		int wavelengths = 0;
		// For a FILT output, a match without wavelengths does not end the scan: the walk goes on,
		// with or without KEEP_SEARCHING.
		if (WavelengthsOf(found, wavelengths))
		{
			ColourFilterRow(sim, sim->parts[n], x, y, nx, ny, wavelengths);
			return;
		}
	}
}
}

int Element_LDTC::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	// Taken before the clamp, so a negative tmp2 still lends its bits to this frame and counts as
	// 0 from the next.
	int options = self.tmp2;
	if (self.tmp2 < 0)
	{
		self.tmp2 = 0;
	}
	if (self.tmp < 0)
	{
		self.tmp = 0;
	}
	for (int nx = -1; nx <= 1; nx++)
	{
		for (int ny = -1; ny <= 1; ny++)
		{
			uint32_t entry = pmap[y + ny][x + nx];
			if ((!nx && !ny) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			Output output = OutputOf(sim, parts[n], options);
			if (output != Output::NONE)
			{
				ScanBehind(sim, self, x, y, n, nx, ny, output, options);
			}
		}
	}
	return 0;
}
