// DMG: the damage bomb, whose blast breaks what it reaches.
#include "simulation/elements/DMG.h"

#include <cmath>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Registers a falling powder that stays inert until one of its eight neighbours is not immune,
// then kills itself and walks the square around its position. Each occupied pixel within the disc
// goes to Blast, which pushes the particle and its air cell and hands it to Break. The position
// map is read afresh at each pixel, so changes made earlier in the walk are seen.
void Element::Element_DMG()
{
	Identifier = "DEFAULT_PT_DMG";
	Name = "DMG";
	Colour = 0x88FF88;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
	Advection = 0.0f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	DefaultProperties.temp = 293.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Description = "Generates damaging pressure and breaks any elements it hits.";
	Properties = TYPE_PART | PROP_SPARKSETTLE;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_DMG::update;
	Graphics = &Element_DMG::graphics;
}

namespace
{
constexpr int RADIUS = 25;
constexpr double PUSH = 7.0;
constexpr float BLAST_PRESSURE = 1.0f;

// Consulted only for setting the bomb off: immune particles inside the disc are still pushed and
// still go through Break.
bool Immune(int t)
{
	switch (t)
	{
	case PT_CLNE:
	case PT_EMBR:
	case PT_DMG:
	case PT_DMND:
	case PT_PCLN:
	case PT_BCLN:
		return true;
	default:
		return false;
	}
}

// Reads the map without a bounds test, so (x, y) must lie at least one pixel inside the field.
bool Touches(PositionMapRows pmap, int x, int y)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((dx || dy) && entry && !Immune(PmapType(entry)))
			{
				return true;
			}
		}
	}
	return false;
}

// What an element without a pressure transition of its own breaks into; 0 for those left whole.
int BrokenForm(int t)
{
	switch (t)
	{
	case PT_WOOD:
		return PT_SAWD;
	case PT_BMTL:
	case PT_TUNG:
		return PT_BRMT;
	case PT_GLAS:
		return PT_BGLA;
	case PT_COAL:
		return PT_BCOL;
	case PT_QRTZ:
		return PT_PQRT;
	default:
		return 0;
	}
}

void Break(Simulation* sim, int n, int nx, int ny, int t)
{
	int transition = sim->elements[t].HighPressureTransition;
	if (transition >= 0 && transition < PT_NUM)
	{
		sim->ChangePartType(n, nx, ny, transition);
		return;
	}
	int broken = BrokenForm(t);
	if (!broken)
	{
		return;
	}
	sim->ChangePartType(n, nx, ny, broken);
	// The type is read again because the change may leave no particle in the slot; ctype then
	// records that this BRMT came from TUNG.
	if (t == PT_TUNG && sim->parts[n].type)
	{
		sim->parts[n].ctype = PT_TUNG;
	}
}

void Blast(Simulation* sim, int n, int nx, int ny, int dx, int dy)
{
	// The push has length 7 at any distance: (dx, dy) = (3, 4) gives about (4.2, 5.6).
	double angle = double(float(std::atan2(double(dy), double(dx))));
	float pushX = float(PUSH * std::cos(angle));
	float pushY = float(PUSH * std::sin(angle));
	Particle& particle = sim->parts[n];
	particle.vx += pushX;
	particle.vy += pushY;
	// The air is changed once per particle, so a cell holding three of them gains 3.0 pressure.
	sim->velocityXMap[ny / CELL][nx / CELL] += pushX;
	sim->velocityYMap[ny / CELL][nx / CELL] += pushY;
	sim->pressureMap[ny / CELL][nx / CELL] += BLAST_PRESSURE;
	if (particle.type)
	{
		Break(sim, n, nx, ny, particle.type);
	}
}
}

int Element_DMG::update(Simulation* sim, int i, int x, int y, int, int, Particle*, PositionMapRows pmap)
{
	if (!Touches(pmap, x, y))
	{
		return 0;
	}
	sim->KillPart(i);
	for (int dy = -RADIUS; dy <= RADIUS; dy++)
	{
		for (int dx = -RADIUS; dx <= RADIUS; dx++)
		{
			int nx = x + dx;
			int ny = y + dy;
			if ((!dx && !dy) || nx < 0 || ny < 0 || nx >= XRES || ny >= YRES)
			{
				continue;
			}
			// Truncation widens the disc slightly: (18, 18) is about 25.46 away, becomes 25 and is
			// hit, while (24, 10) is exactly 26 and is not.
			if (int(std::sqrt(double(dx * dx + dy * dy))) > RADIUS || !pmap[ny][nx])
			{
				continue;
			}
			Blast(sim, PmapIndex(pmap[ny][nx]), nx, ny, dx, dy);
		}
	}
	return 1;
}

int Element_DMG::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int&, int&,
	int&, int&)
{
	pixelMode |= PMODE_FLARE;
	return 1;
}
