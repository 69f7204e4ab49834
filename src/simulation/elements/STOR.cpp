// STOR: holds one captured particle (element, temperature, life, tmp and ctype) in its own fields.
#include "simulation/elements/STOR.h"

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SOAP.h"

// Takes in one loose neighbour, keeps its state in its own fields, and recreates it beside itself
// when a PSCN spark is near. The element number lies in tmp, where 0 means empty, with life in
// tmp2 and the old tmp and ctype in pavg0 and pavg1. Its own ctype is a filter on what may enter,
// and its own life is the rest after a release. Each frame update clears an invalid tmp, counts
// the rest down, and then scans the square to capture or release.
void Element::Element_STOR()
{
	Identifier = "DEFAULT_PT_STOR";
	Name = "STOR";
	Colour = 0x50DFDF;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	Description = "Storage. Captures and stores a single particle. Releases when charged with PSCN, also passes to PIPE.";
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
	Update = &Element_STOR::update;
	Graphics = &Element_STOR::graphics;
	CtypeDraw = &Element_STOR::ctypeDraw;
}

namespace
{
constexpr int REACH = 2;
constexpr int RELEASE_PAUSE = 10;
constexpr int RELEASE_SPARK_LIFE_MAX = 3;
// Where a released particle may come out, below the storage first.
constexpr int RELEASE_DX[9] = {0, 1, -1, 0, 1, -1, 0, 1, -1};
// Paired with RELEASE_DX by index: k = 0 is (0, 1), straight below, k = 3 is the storage's own
// pixel and k = 8 is (-1, -1).
constexpr int RELEASE_DY[9] = {1, 1, 1, 0, 0, 0, -1, -1, -1};
constexpr int HOLDING_RED = 80;
constexpr int HOLDING_GREEN = 223;
constexpr int HOLDING_BLUE = 223;
constexpr int EMPTY_RED = 32;
constexpr int EMPTY_GREEN = 175;
constexpr int EMPTY_BLUE = 175;

bool HoldsValidElement(const Simulation& sim, const Particle& storage)
{
	// The unsigned cast turns a negative tmp into a huge number, so one comparison refuses both
	// ends before the element table is indexed.
	return unsigned(storage.tmp) < unsigned(PT_NUM) && sim.elements[storage.tmp].Enabled;
}

// A resting storage takes nothing, and neither other storage nor solids are ever taken. A ctype of
// 0 admits whatever is left; any other value admits that element alone.
bool Captures(const Simulation& sim, const Particle& storage, int t)
{
	if (storage.life || t == PT_STOR || (sim.elements[t].Properties & TYPE_SOLID))
	{
		return false;
	}
	return !storage.ctype || storage.ctype == t;
}

void Capture(Simulation& sim, Particle& storage, int q)
{
	Particle& captured = sim.parts[q];
	if (captured.type == PT_SOAP)
	{
		// Links are undone while the soap still exists and before its fields are read, so the
		// stored values are those left after detaching.
		Element_SOAP::detachLinks(&sim, q);
	}
	storage.temp = captured.temp;
	storage.tmp = captured.type;
	storage.tmp2 = captured.life;
	// The integers travel as floats, which hold whole numbers exactly up to 16777216 in size;
	// Release truncates them back.
	storage.pavg0 = float(captured.tmp);
	storage.pavg1 = float(captured.ctype);
	sim.KillPart(q);
}

// Whether an empty storage can capture anything in its square this frame: not while it rests after a release, and
// not among other storage alone. Capturing takes the position map's types, so these decide it; the own pixel is
// looked at too, which only ever sends a doubtful square to the full scan.
bool MayCapture(const Particle& storage, int x, int y, PositionMapRows pmap)
{
	if (storage.life)
	{
		return false;
	}
	for (int ry = -REACH; ry <= REACH; ry++)
	{
		const uint32_t* row = pmap[y + ry];
		for (int rx = -REACH; rx <= REACH; rx++)
		{
			uint32_t r = row[x + rx];
			if (r && PmapType(r) != PT_STOR)
			{
				return true;
			}
		}
	}
	return false;
}

bool ReleasesOn(const Particle& spark)
{
	return spark.type == PT_SPRK && spark.ctype == PT_PSCN && spark.life >= 1 && spark.life <= RELEASE_SPARK_LIFE_MAX;
}

void Release(Simulation& sim, Particle& storage, int x, int y)
{
	// The first position where creation succeeds ends the loop. If all nine fail, tmp is untouched
	// and the particle stays stored for a later spark.
	for (int k = 0; k < 9; k++)
	{
		int p = sim.CreatePart(-1, x + RELEASE_DX[k], y + RELEASE_DY[k], storage.tmp);
		if (p < 0)
		{
			continue;
		}
		Particle& released = sim.parts[p];
		released.temp = storage.temp;
		released.life = storage.tmp2;
		released.tmp = TruncateToInt(storage.pavg0);
		released.ctype = TruncateToInt(storage.pavg1);
		storage.tmp = 0;
		storage.life = RELEASE_PAUSE;
		return;
	}
}
}

int Element_STOR::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& storage = parts[i];
	if (!HoldsValidElement(*sim, storage))
	{
		storage.tmp = 0;
	}
	// The countdown comes before the capture test: a release sets 10, the tenth frame after it
	// brings life to 0, and that same frame may capture again.
	if (!storage.tmp && storage.life)
	{
		storage.life--;
	}
	if (!storage.tmp && !MayCapture(storage, x, y, pmap))
	{
		return 0;
	}
	// The state can change in mid-scan. After a capture the remaining cells are checked for
	// sparks, and after a release the rest in life keeps them from being captured.
	for (int rx = -REACH; rx <= REACH; rx++)
	{
		for (int ry = -REACH; ry <= REACH; ry++)
		{
			uint32_t r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r || PmapIndex(r) >= MAX_PARTICLES)
			{
				continue;
			}
			int q = PmapIndex(r);
			if (!storage.tmp)
			{
				if (Captures(*sim, storage, PmapType(r)))
				{
					Capture(*sim, storage, q);
				}
				continue;
			}
			if (ReleasesOn(parts[q]))
			{
				Release(*sim, storage, x, y);
			}
		}
	}
	return 0;
}

int Element_STOR::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	if (particle->tmp)
	{
		pixelMode |= PMODE_GLOW;
		colr = HOLDING_RED;
		colg = HOLDING_GREEN;
		colb = HOLDING_BLUE;
		return 0;
	}
	colr = EMPTY_RED;
	colg = EMPTY_GREEN;
	colb = EMPTY_BLUE;
	return 0;
}

bool Element_STOR::ctypeDraw(Simulation* sim, int i, int t, int v)
{
	// The range test guards the table lookup; a t outside the table is left to the plain routine.
	if (unsigned(t) < unsigned(PT_NUM) && (sim->elements[t].Properties & TYPE_SOLID))
	{
		return false;
	}
	return Element::ctypeDrawPlain(sim, i, t, v);
}
