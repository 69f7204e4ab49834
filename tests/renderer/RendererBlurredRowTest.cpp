// Rows of blurred liquid are drawn as one row each: every frame must come out as when each particle's flat pixel and
// blur are drawn in turn. The rows here start, end and break wherever a row may: at the screen's edges, at another
// element, a decoration, a hiding photon, a gap, a repeated pixel, and where the particles' order runs against the
// row; rows lie over and beside one another, over a picture whose every byte, top bytes too, differs.
#include "RendererTestSupport.h"

#include "common/GlobalRandom.h"
#include "graphics/RendererEffectQuads.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

namespace
{
// Not a preset: the default modes with blur added, so that liquids are drawn blurred.
constexpr int DEFAULT_WITH_BLUR = -1;
constexpr int FANCY_DISPLAY = 7;

void PlaceRow(Simulation &simulation, int element, int y, int firstX, int count)
{
	for (int x = firstX; x < firstX + count; ++x)
	{
		test::PlaceParticle(simulation, element, float(x), float(y));
	}
}

void BuildRows(Simulation &simulation)
{
	test::DefineElement(simulation, test::TEST_ELEMENT, 0xC08040, TYPE_LIQUID, &Element::defaultGraphics);
	// Rows of every length up to nine, and longer ones, apart from one another.
	for (int count = 1; count <= 9; ++count)
	{
		PlaceRow(simulation, PT_WATR, 10 + 8 * count, 40 + 3 * count, count);
	}
	PlaceRow(simulation, PT_WATR, 100, 37, 13);
	PlaceRow(simulation, PT_WATR, 108, 101, 40);
	// Rows over one another, their ends apart by one and more pixels.
	PlaceRow(simulation, PT_WATR, 20, 200, 30);
	PlaceRow(simulation, PT_WATR, 21, 202, 31);
	PlaceRow(simulation, test::TEST_ELEMENT, 22, 197, 17);
	PlaceRow(simulation, PT_WATR, 23, 205, 6);
	// Along the screen's edges and the field's corners.
	PlaceRow(simulation, PT_WATR, 0, 0, 25);
	PlaceRow(simulation, PT_WATR, 1, 1, 12);
	PlaceRow(simulation, PT_WATR, 2, 2, 12);
	PlaceRow(simulation, PT_WATR, 3, 3, 12);
	PlaceRow(simulation, PT_WATR, 50, 0, 9);
	PlaceRow(simulation, PT_WATR, 54, 2, 7);
	PlaceRow(simulation, PT_WATR, 58, 3, 7);
	PlaceRow(simulation, PT_WATR, 62, 4, 7);
	PlaceRow(simulation, PT_WATR, 70, XRES - 14, 14);
	PlaceRow(simulation, PT_WATR, YRES - 1, XRES - 9, 9);
	PlaceRow(simulation, PT_WATR, YRES - 2, 300, 11);
	// A row broken by another liquid, a decoration, a photon over it, a gap and a pixel taken twice.
	PlaceRow(simulation, PT_WATR, 150, 100, 20);
	simulation.parts[test::PlaceParticle(simulation, PT_WATR, 120.0f, 150.0f)].dcolour = 0xFF20E040;
	PlaceRow(simulation, PT_WATR, 150, 121, 9);
	test::PlaceParticle(simulation, PT_PHOT, 125.0f, 150.0f);
	PlaceRow(simulation, test::TEST_ELEMENT, 150, 130, 4);
	PlaceRow(simulation, PT_WATR, 150, 134, 12);
	PlaceRow(simulation, PT_WATR, 150, 147, 8);
	PlaceRow(simulation, PT_WATR, 150, 154, 8);
	// A row whose particles come right to left, and two rows whose particles alternate.
	for (int x = 260; x > 230; --x)
	{
		test::PlaceParticle(simulation, PT_WATR, float(x), 160.0f);
	}
	for (int x = 300; x < 330; ++x)
	{
		test::PlaceParticle(simulation, PT_WATR, float(x), 170.0f);
		test::PlaceParticle(simulation, PT_WATR, float(x), 171.0f);
	}
	// Positions off the pixel's centre, which round onto the row's pixels as whole ones do.
	for (int x = 400; x < 420; ++x)
	{
		test::PlaceParticle(simulation, PT_WATR, float(x) + (x % 3 == 0 ? 0.49f : x % 3 == 1 ? -0.5f : 0.2f), 180.3f);
	}
}

uint64_t FrameHash(int preset, bool wideLanes)
{
	renderer::AllowWideIntegerLanes(wideLanes);
	GlobalRandom = RandomGenerator(5, 9);
	test::Scene scene;
	BuildRows(*scene.simulation);
	Renderer &renderer = *scene.renderer;
	if (preset == DEFAULT_WITH_BLUR)
	{
		renderer.AddRenderMode(RENDER_BLUR);
	}
	else
	{
		test::UsePreset(renderer, preset);
	}
	uint32_t *pixels = scene.canvas->Pixels();
	for (int i = 0; i < WINDOWW * WINDOWH; ++i)
	{
		pixels[i] = uint32_t(i) * 2654435761u;
	}
	renderer.RenderSimulation();
	uint64_t hash = 14695981039346656037ull;
	for (int i = 0; i < WINDOWW * WINDOWH; ++i)
	{
		hash = (hash ^ pixels[i]) * 1099511628211ull;
	}
	return hash;
}

struct Case
{
	int preset;
	bool wideLanes;
	uint64_t hash;
};

TEST(RendererBlurredRows, FramesMatchEachParticleBlurredInTurn)
{
	// Taken from the renderer as it drew each particle's blur on its own.
	const Case cases[] = {
		{ FANCY_DISPLAY, true, 0xcf408d07f30d2234ull },
		{ FANCY_DISPLAY, false, 0xcf408d07f30d2234ull },
		{ DEFAULT_WITH_BLUR, true, 0x2e4e34b8ab02120cull },
		{ DEFAULT_WITH_BLUR, false, 0x2e4e34b8ab02120cull },
	};
	for (const Case &frame : cases)
	{
		uint64_t hash = FrameHash(frame.preset, frame.wideLanes);
		EXPECT_EQ(hash, frame.hash) << "preset " << frame.preset << (frame.wideLanes ? ", wide" : ", narrow")
									<< " lanes: 0x" << std::hex << hash;
	}
	renderer::AllowWideIntegerLanes(true);
}
}
