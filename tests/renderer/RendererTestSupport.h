// Shared helpers of the renderer tests: a simulation with a renderer over a canvas, test elements, particles.
#pragma once

#include "graphics/Canvas.h"
#include "graphics/Pixel.h"
#include "graphics/Renderer.h"
#include "graphics/WindowSize.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace test
{
// Element numbers above the defined ones hold unused records that tests may fill.
constexpr int TEST_ELEMENT = 300;
constexpr int OTHER_TEST_ELEMENT = 301;

using PixelSet = std::set<std::pair<int, int>>;

struct Scene
{
	std::unique_ptr<Simulation> simulation = std::make_unique<Simulation>();
	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(canvas.get(), simulation.get());

	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x];
	}
	void Fill(uint32_t value)
	{
		std::fill_n(canvas->Pixels(), WINDOWW * WINDOWH, value);
	}
	// Every (x, y) of the screen whose pixel differs from background.
	PixelSet Changed(uint32_t background) const
	{
		PixelSet changed;
		for (int y = 0; y < WINDOWH; ++y)
		{
			for (int x = 0; x < WINDOWW; ++x)
			{
				if (Pixel(x, y) != background)
				{
					changed.insert({ x, y });
				}
			}
		}
		return changed;
	}
};

// A fresh record for element t with this colour, these properties and this graphics routine.
inline Element &DefineElement(Simulation &simulation, int t, uint32_t colour, int properties,
	GraphicsCallback graphics)
{
	Element &element = simulation.elements[t];
	element = Element();
	element.Identifier = "DEFAULT_PT_RENDERTEST";
	element.Enabled = 1;
	element.Colour = colour;
	element.Properties = properties;
	element.Graphics = graphics;
	return element;
}

// Puts a particle of element t at (x, y) into the first free slot, with its entry in the position map or,
// for an energy element, the photon map; returns its index.
inline int PlaceParticle(Simulation &simulation, int t, float x, float y)
{
	int i = 0;
	while (simulation.parts[i].type)
	{
		++i;
	}
	Particle &particle = simulation.parts[i];
	particle = Particle();
	particle.type = t;
	particle.x = x;
	particle.y = y;
	particle.temp = 295.15f;
	simulation.lastParticleIndex = std::max(simulation.lastParticleIndex, i);
	int nx = int(x + 0.5f), ny = int(y + 0.5f);
	if (Simulation::InBounds(nx, ny))
	{
		auto &map = (simulation.elements[t].Properties & TYPE_ENERGY) ? simulation.photons : simulation.pmap;
		map[ny][nx] = PmapEntry(i, t);
	}
	return i;
}

// Takes the render, display and colour modes of a display preset, as choosing it in the game does.
inline void UsePreset(Renderer &renderer, int preset)
{
	const DisplayPreset &modes = renderer.presets[preset];
	renderer.SetRenderModes(modes.renderModes);
	renderer.SetDisplayModes(modes.displayModes);
	renderer.SetColourMode(modes.colourMode);
}

// The graphics routine of an element whose particles are all drawn in the given pixel mode.
template<int Mode>
int FixedMode(Renderer *, Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &, int &,
	int &)
{
	pixelMode = Mode;
	return 1;
}
}
