// EMBR: the spark thrown out by explosions and fireworks.
#include "simulation/elements/EMBR.h"
#include "simulation/DecorationSwitches.h"

#include <algorithm>
#include <cstdint>

#include "simulation/elements/SaturatedSum.h"

#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Sets up a short-lived flying spark that dies against matter and is drawn in a colour it carries
// with it. An update only looks at the eight cells around the ember and kills it when one holds a
// stopping element; it touches neither movement nor life. Drawing picks the carried colour, lays
// the decoration over it and then copies the result to the fire colour, so the glow takes the tint
// as well.
void Element::Element_EMBR()
{
	Identifier = "DEFAULT_PT_EMBR";
	Name = "EMBR";
	Colour = 0xFFF288;
	MenuVisible = 0;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;
	Advection = 0.4f;
	AirDrag = 0.001f;
	AirLoss = 0.99f;
	Loss = 0.9f;
	Collision = 0.0f;
	Gravity = 0.07f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 1;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	DefaultProperties.temp = 773.15f;
	DefaultProperties.life = 50;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	Description = "Sparks. Formed by explosions.";
	// PROP_SPARKSETTLE keeps embers from stopping each other: with TYPE_PART alone, Stops would be
	// true for an ember and a dense burst would kill itself.
	Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_EMBR::update;
	Graphics = &Element_EMBR::graphics;
}


namespace
{
constexpr int STOPPING = TYPE_PART | TYPE_LIQUID | TYPE_SOLID;
constexpr int GLOWING_BLEND = 1;
constexpr int FLAT_FLAME = 2;
constexpr int DIMMEST_CARRIED_COLOUR = 60;
constexpr int BLACK_DECORATION_ALPHA = 250;
constexpr int BLACK_DECORATION_CHANNEL = 5;

// life × 4 + offset; saved lives may hold any value, so the sum saturates instead of overflowing.
int LifeShade(int life, int offset)
{
	// Widened to 64 bits before the multiplication. A life of 50 gives 140 with offset -60 and 260
	// with offset 60.
	return SaturatedSum(offset, int64_t(life) * 4);
}

bool Stops(const Element& element)
{
	return (element.Properties & STOPPING) && !(element.Properties & PROP_SPARKSETTLE);
}

void CarriedColour(const Particle& particle, int& colr, int& colg, int& colb)
{
	// Zero in the low 24 bits means no colour is carried; the test also keeps brightest above 0
	// for the division below.
	if (particle.ctype & 0xFFFFFF)
	{
		colr = (particle.ctype >> 16) & 0xFF;
		colg = (particle.ctype >> 8) & 0xFF;
		colb = particle.ctype & 0xFF;
		int brightest = std::max({ colr, colg, colb });
		if (brightest < DIMMEST_CARRIED_COLOUR)
		{
			// One factor for all three channels keeps the hue: 30, 15, 0 is doubled to 60, 30, 0.
			float scale = float(DIMMEST_CARRIED_COLOUR) / float(brightest);
			colr = int(float(colr) * scale);
			colg = int(float(colg) * scale);
			colb = int(float(colb) * scale);
		}
		return;
	}
	if (particle.tmp)
	{
		colr = colg = colb = 255;
	}
}

void Decorate(Renderer* renderer, const Particle& particle, int& colr, int& colg, int& colb)
{
	DecorationSwitches switches = RendererDecorationSwitches(renderer);
	int a = int(particle.dcolour >> 24);
	int red = int(particle.dcolour >> 16) & 0xFF;
	int green = int(particle.dcolour >> 8) & 0xFF;
	int blue = int(particle.dcolour) & 0xFF;
	if (!switches.decorationsShown || a <= 0)
	{
		return;
	}
	bool black = a >= BLACK_DECORATION_ALPHA && red <= BLACK_DECORATION_CHANNEL && green <= BLACK_DECORATION_CHANNEL &&
		blue <= BLACK_DECORATION_CHANNEL;
	if (switches.blackDecorationsOnly && !black)
	{
		return;
	}
	// Blends by alpha, with a shift in place of a division by 255: black at alpha 128 over 255
	// gives 255 * 127 >> 8 = 126.
	colr = (colr * (255 - a) + red * a) >> 8;
	colg = (colg * (255 - a) + green * a) >> 8;
	colb = (colb * (255 - a) + blue * a) >> 8;
}
}

int Element_EMBR::update(Simulation* sim, int i, int x, int y, int, int, Particle*, PositionMapRows pmap)
{
	// Inside a cloud of embers every neighbour is an ember or empty: one look at the ember's record tells.
	NeighbourRows rows = ReadNeighbourRows(pmap, x, y);
	// The Stops test guards the shortcut: if the ember's properties were changed so that embers
	// stop each other, the full scan would have to run.
	if (OtherNeighbours(rows, PT_EMBR) == EmptyNeighbours(rows) && !Stops(sim->elements[PT_EMBR]))
	{
		return 0;
	}
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			// There is no bounds check, so the position must lie at least one cell inside the map.
			uint32_t entry = pmap[y + dy][x + dx];
			if ((dx || dy) && entry && Stops(sim->elements[PmapType(entry)]))
			{
				sim->KillPart(i);
				return 1;
			}
		}
	}
	return 0;
}

int Element_EMBR::graphics(Renderer* renderer, Particle* particle, int, int, int& pixelMode, int& cola, int& colr,
	int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	CarriedColour(*particle, colr, colg, colb);
	Decorate(renderer, *particle, colr, colg, colb);
	firer = colr;
	fireg = colg;
	fireb = colb;
	switch (particle->tmp)
	{
	case GLOWING_BLEND:
		pixelMode = FIRE_ADD | PMODE_BLEND | PMODE_GLOW;
		firea = LifeShade(particle->life, -60);
		cola = LifeShade(particle->life, 60);
		break;
	case FLAT_FLAME:
		pixelMode = FIRE_ADD | PMODE_FLAT;
		firea = 255;
		break;
	default:
		pixelMode = PMODE_ADD | PMODE_SPARK;
		// 63 * 4 = 252 still fits a colour byte and 64 * 4 = 256 would not, so younger sparks keep
		// the cola passed in.
		if (particle->life < 64)
		{
			cola = LifeShade(particle->life, 0);
		}
		break;
	}
	return 0;
}
