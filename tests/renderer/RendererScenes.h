// Canned scenes for the renderer's picture test and benchmark: full fields, a mixed scene, fire, decorations.
#pragma once

#include "graphics/Renderer.h"
#include "simulation/Simulation.h"

#include <cmath>
#include <cstdint>

namespace scenes
{
// Stand-ins for elements whose own graphics are not needed: the scenes show each drawing effect once.
constexpr int GLOW_ELEMENT = 310;
constexpr int SPARK_ELEMENT = 311;
constexpr int FLARE_ELEMENT = 312;
constexpr int BLOB_ELEMENT = 313;

template<int Mode>
int ModeGraphics(Renderer *, Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &,
	int &, int &)
{
	pixelMode = Mode;
	return 1;
}

// The figures' look: no colour of their own, the stick-figure mode for every particle.
inline int FigureGraphics(Renderer *, Particle *, int, int, int &pixelMode, int &cola, int &colr, int &colg,
	int &colb, int &, int &, int &, int &)
{
	cola = colr = colg = colb = 0;
	pixelMode = PSPEC_STICKMAN;
	return 1;
}

inline void DefineStandIns(Simulation &simulation)
{
	struct StandIn
	{
		int number;
		uint32_t colour;
		int properties;
		GraphicsCallback graphics;
	};
	const StandIn standIns[] = {
		{ GLOW_ELEMENT, 0x40FF40, TYPE_SOLID | PROP_RADIOACTIVE, &Element::defaultGraphics },
		{ SPARK_ELEMENT, 0xFFFF80, TYPE_ENERGY, &ModeGraphics<PMODE_SPARK | PMODE_ADD> },
		{ FLARE_ELEMENT, 0xFFA040, TYPE_ENERGY, &ModeGraphics<PMODE_FLARE | PMODE_ADD> },
		{ BLOB_ELEMENT, 0xC040C0, TYPE_SOLID, &ModeGraphics<PMODE_BLOB> },
	};
	for (const StandIn &standIn : standIns)
	{
		Element &element = simulation.elements[standIn.number];
		element = Element();
		element.Identifier = "DEFAULT_PT_SCENE";
		element.Enabled = 1;
		element.Colour = standIn.colour;
		element.Properties = standIn.properties;
		element.Graphics = standIn.graphics;
	}
	for (int figure : { PT_STKM, PT_STKM2 })
	{
		if (!simulation.elements[figure].Enabled)
		{
			simulation.elements[figure].Graphics = &FigureGraphics;
		}
	}
}

// Fills particle slots in index order, writing each particle's entry into its map.
class Filler
{
public:
	explicit Filler(Simulation &simulation) : simulation(simulation)
	{
	}
	Particle *Put(int t, int x, int y)
	{
		if (next >= MAX_PARTICLES || !Simulation::InBounds(x, y))
		{
			return nullptr;
		}
		Particle &particle = simulation.parts[next];
		particle = Particle();
		particle.type = t;
		particle.x = float(x);
		particle.y = float(y);
		particle.temp = simulation.elements[t].DefaultProperties.temp;
		particle.life = simulation.elements[t].DefaultProperties.life;
		auto &map = (simulation.elements[t].Properties & TYPE_ENERGY) ? simulation.photons : simulation.pmap;
		map[y][x] = PmapEntry(next, t);
		simulation.lastParticleIndex = next;
		++next;
		return &particle;
	}
	void Box(int t, int x0, int y0, int x1, int y1)
	{
		for (int y = y0; y < y1; ++y)
		{
			for (int x = x0; x < x1; ++x)
			{
				Put(t, x, y);
			}
		}
	}

private:
	Simulation &simulation;
	int next = 0;
};

// Flames (or plasma) whose life, and so whose colour from the gradient table, varies smoothly across the area.
inline void FireBox(Filler &filler, int x0, int y0, int x1, int y1, int t = PT_FIRE)
{
	for (int y = y0; y < y1; ++y)
	{
		for (int x = x0; x < x1; ++x)
		{
			if (Particle *flame = filler.Put(t, x, y))
			{
				flame->life = 40 + (y - y0) * 160 / std::max(1, y1 - y0) + (x * 7) % 20;
			}
		}
	}
}

// Scattered flames whose life grows from 0 on the left to 200 on the right.
inline void SparseFire(Simulation &simulation)
{
	Filler filler(simulation);
	for (int x = 20; x < 590; x += 3)
	{
		for (int y = 150; y < 350; y += 5)
		{
			if (Particle *flame = filler.Put(PT_FIRE, x + (y / 5) % 3, y))
			{
				flame->life = (x - 20) * 200 / 570;
			}
		}
	}
}

inline void FullField(Simulation &simulation, int t)
{
	Filler filler(simulation);
	if (t == PT_FIRE || t == PT_PLSM)
	{
		FireBox(filler, 0, 0, XRES, YRES, t);
		return;
	}
	filler.Box(t, 0, 0, XRES, YRES);
}

inline void StickFigureAt(Simulation &simulation, Filler &filler, int x, int y, int emitted)
{
	filler.Put(PT_STKM, x, y);
	StickFigure &figure = simulation.player;
	figure = StickFigure();
	figure.emitElement = emitted;
	figure.present = 1;
	figure.rocketBoots = 1;
	const float legs[4][2] = { { -2, 7 }, { -3, 12 }, { 2, 7 }, { 4, 12 } };
	for (int point = 0; point < 4; ++point)
	{
		figure.joints[4 * point] = float(x) + legs[point][0];
		figure.joints[4 * point + 1] = float(y) + legs[point][1];
	}
}

// Powders, a pool, stone, gas, fire, the stand-ins, a figure, a decorated strip and a temperature ramp;
// gravity bends the picture around one point for the lensing display.
inline void MixedScene(Simulation &simulation)
{
	DefineStandIns(simulation);
	Filler filler(simulation);
	filler.Box(PT_STNE, 0, 360, XRES, YRES);
	filler.Box(PT_DUST, 20, 300, 140, 360);
	filler.Box(PT_SAND, 140, 320, 220, 360);
	filler.Box(PT_WATR, 220, 300, 400, 360);
	filler.Box(PT_DMND, 400, 240, 412, 360);
	filler.Box(PT_COAL, 412, 330, 480, 360);
	FireBox(filler, 420, 250, 480, 330);
	filler.Box(PT_WTRV, 230, 200, 390, 260);
	filler.Box(GLOW_ELEMENT, 520, 320, 560, 360);
	filler.Box(BLOB_ELEMENT, 560, 330, 600, 360);
	for (int i = 0; i < 12; ++i)
	{
		if (Particle *spark = filler.Put(SPARK_ELEMENT, 40 + 40 * i, 120 + (i % 3) * 8))
		{
			spark->life = 2 + i % 4;
		}
		if (Particle *flare = filler.Put(FLARE_ELEMENT, 60 + 40 * i, 160))
		{
			flare->vx = 0.3f * float(i);
		}
	}
	StickFigureAt(simulation, filler, 80, 280, PT_DUST);
	for (int x = 20; x < 590; ++x)
	{
		for (int y = 30; y < 50; ++y)
		{
			Particle *stone = filler.Put(PT_STNE, x, y);
			float hue = float(x - 20) / 570.0f * 6.2831853f;
			uint32_t red = uint32_t(127.5f + 127.5f * std::sin(hue));
			uint32_t green = uint32_t(127.5f + 127.5f * std::sin(hue + 2.094f));
			uint32_t blue = uint32_t(127.5f + 127.5f * std::sin(hue + 4.189f));
			uint32_t alpha = y < 40 ? 255u : 128u;
			stone->dcolour = (alpha << 24) | (red << 16) | (green << 8) | blue;
		}
	}
	for (int x = 20; x < 590; ++x)
	{
		for (int y = 70; y < 90; ++y)
		{
			Particle *ramp = filler.Put(PT_STNE, x, y);
			ramp->temp = float(x - 20) / 570.0f * 9999.0f;
			ramp->life = x - 20;
		}
	}
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			float dx = float(cx - 75), dy = float(cy - 50);
			float distance = std::max(4.0f, std::sqrt(dx * dx + dy * dy));
			simulation.gravityFieldX[cy][cx] = -dx / (distance * distance) * 60.0f;
			simulation.gravityFieldY[cy][cx] = -dy / (distance * distance) * 60.0f;
		}
	}
}
}
