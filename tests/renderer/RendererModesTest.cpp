// Renderer state: construction, mode lists and flag words, presets, the heat colours and the gradient tables.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
using Modes = std::vector<uint32_t>;

TEST(RendererModes, ConstructionDefaults)
{
	test::Scene scene;
	Renderer &renderer = *scene.renderer;
	EXPECT_EQ(renderer.GetRenderModes(), (Modes{ RENDER_BASC, RENDER_FIRE, RENDER_FAINT }));
	// The flag word is pinned as a number, so a changed mode constant fails here even when the
	// list above still matches.
	EXPECT_EQ(renderer.renderFlags, 0x0407F381u);
	EXPECT_TRUE(renderer.GetDisplayModes().empty());
	EXPECT_EQ(renderer.displayFlags, 0u);
	EXPECT_EQ(renderer.GetColourMode(), 0u);
	EXPECT_EQ(renderer.presets.size(), 11u);
	EXPECT_EQ(renderer.decorationsShown, 1);
	EXPECT_FALSE(renderer.blackDecorationsOnly);
	EXPECT_FALSE(renderer.debugMode);
	EXPECT_EQ(renderer.sampledColour, 0xFFFFFFFFu);
	EXPECT_EQ(renderer.zoomScopeSize, 32);
	EXPECT_EQ(renderer.zoomFactor, 8);
	EXPECT_FALSE(renderer.zoomEnabled);
	EXPECT_EQ(renderer.gridSize, 0);
	EXPECT_EQ(renderer.highlightElement, 0);
	EXPECT_EQ(renderer.TargetPixels(), scene.canvas->Pixels());
	for (int t = 0; t < PT_NUM; ++t)
	{
		// ASSERT ends the test at the first bad entry rather than reporting one failure for each
		// element.
		ASSERT_EQ(renderer.graphicsCache[t].ready, 0) << t;
	}
	// Graphics routines of the element records reach the simulation of the renderer that calls them.
	ASSERT_NE(Element::rendererSimulation, nullptr);
	EXPECT_EQ(Element::rendererSimulation(&renderer), scene.simulation.get());
}

TEST(RendererModes, RenderFlagsAreTheOrOfTheModes)
{
	const struct
	{
		uint32_t mode;
		uint32_t bits;
	} cases[] = {
		{ RENDER_BASC, PMODE_FLAT | PMODE_ADD | PMODE_BLEND | PSPEC_STICKMAN | OPTIONS | EFFECT_LINES },
		{ RENDER_FIRE, PMODE_ADD | PMODE_BLEND | PSPEC_STICKMAN | OPTIONS | FIRE_ADD | FIRE_BLEND },
		{ RENDER_FAINT, PMODE_ADD | PMODE_BLEND | PSPEC_STICKMAN | OPTIONS | FIRE_FAINT },
		{ RENDER_GLOW, PMODE_GLOW | PMODE_ADD | PMODE_BLEND | PSPEC_STICKMAN | OPTIONS },
		{ RENDER_BLUR, PMODE_BLUR | PMODE_ADD | PMODE_BLEND | PSPEC_STICKMAN | OPTIONS },
		{ RENDER_BLOB, PMODE_BLOB | PMODE_ADD | PMODE_BLEND | PSPEC_STICKMAN | OPTIONS },
		{ RENDER_EFFE, PMODE_SPARK | PMODE_FLARE | PMODE_LFLARE | PSPEC_STICKMAN | OPTIONS | uint32_t(EFFECT) },
		{ RENDER_NONE, PMODE_FLAT | PSPEC_STICKMAN | OPTIONS },
	};
	// Mode lists and flag words need neither a simulation nor a canvas, so both arguments can be
	// null here and in the other tests that draw nothing.
	Renderer renderer(nullptr, nullptr);
	for (const auto &entry : cases)
	{
		// This checks the constant itself against its bits spelled out; the check after
		// SetRenderModes covers what the renderer makes of it.
		EXPECT_EQ(entry.mode, entry.bits) << std::hex << entry.mode;
		renderer.SetRenderModes({ entry.mode });
		EXPECT_EQ(renderer.renderFlags, entry.mode);
	}
	renderer.SetRenderModes({ RENDER_EFFE, RENDER_BLOB });
	EXPECT_EQ(renderer.renderFlags, RENDER_EFFE | RENDER_BLOB);
	// An empty list is valid and gives a flag word of 0, not a return to the default modes.
	renderer.SetRenderModes({});
	EXPECT_EQ(renderer.renderFlags, 0u);
}

TEST(RendererModes, AddAndRemoveRenderModes)
{
	Renderer renderer(nullptr, nullptr);
	// Adding a mode that is already listed must neither duplicate nor move it.
	renderer.AddRenderMode(RENDER_BASC);
	EXPECT_EQ(renderer.GetRenderModes(), (Modes{ RENDER_BASC, RENDER_FIRE, RENDER_FAINT }));
	EXPECT_EQ(renderer.renderFlags, 0x0407F381u);
	renderer.AddRenderMode(RENDER_BLOB);
	EXPECT_EQ(renderer.GetRenderModes(), (Modes{ RENDER_BASC, RENDER_FIRE, RENDER_FAINT, RENDER_BLOB }));
	// RENDER_BLOB shares its other bits with the modes already set, so the word changes just from
	// 0x81 to 0x83 in its low byte.
	EXPECT_EQ(renderer.renderFlags, 0x0407F383u);

	renderer.SetRenderModes({ RENDER_GLOW, RENDER_BASC, RENDER_GLOW });
	// One call must leave no entry of a mode that was passed in twice.
	renderer.RemoveRenderMode(RENDER_GLOW);
	EXPECT_EQ(renderer.GetRenderModes(), (Modes{ RENDER_BASC }));
	// RENDER_GLOW and RENDER_BASC share bits such as PMODE_ADD and PMODE_BLEND. The word must be
	// the OR of the modes that remain; masking out the removed mode's bits would break
	// RENDER_BASC.
	EXPECT_EQ(renderer.renderFlags, RENDER_BASC);
	// Removing a mode that is not listed leaves the list as it was.
	renderer.RemoveRenderMode(RENDER_BLUR);
	EXPECT_EQ(renderer.GetRenderModes(), (Modes{ RENDER_BASC }));
}

// Stores a white pixel at (7, 7) in the trail image: one persistent frame with a white particle there, which
// is then removed.
void StoreWhiteTrail(test::Scene &scene)
{
	test::DefineElement(*scene.simulation, test::TEST_ELEMENT, 0xFFFFFF, TYPE_SOLID, nullptr);
	int i = test::PlaceParticle(*scene.simulation, test::TEST_ELEMENT, 7, 7);
	scene.renderer->SetDisplayModes({ DISPLAY_PERS });
	scene.renderer->RenderSimulation();
	// With type 0 the particle is no longer drawn, so later frames show white at (7, 7) only if
	// the trail kept it. DISPLAY_PERS stays switched on for the caller.
	scene.simulation->parts[i].type = 0;
}

// The pixel that the next persistent frame shows at (7, 7).
uint32_t TrailPixel(test::Scene &scene)
{
	// The mode is set again because the caller may have removed it. A surviving trail gives
	// 0xFEFEFE, one level below white, and a cleared one gives 0, although the screen still holds
	// the old white pixel. Each call renders a frame and so fades the trail and cools the fire
	// planes further.
	scene.renderer->SetDisplayModes({ DISPLAY_PERS });
	scene.renderer->RenderSimulation();
	return scene.Pixel(7, 7);
}

void FillPlanes(Renderer &renderer, uint8_t value)
{
	// One cell of each plane is enough to tell whether the planes were wiped. It lies away from
	// (7, 7), which belongs to cell (1, 1).
	renderer.fireRed[5][5] = renderer.fireGreen[5][5] = renderer.fireBlue[5][5] = value;
}

TEST(RendererModes, RemovingTheLastFireModeClearsTheAccumulation)
{
	test::Scene scene;
	Renderer &renderer = *scene.renderer;
	StoreWhiteTrail(scene);
	// The persistent frame itself cooled the planes; these values stand for fire left from it.
	FillPlanes(renderer, 90);
	renderer.RemoveRenderMode(RENDER_FIRE);
	EXPECT_EQ(renderer.fireRed[5][5], 90) << "RENDER_FAINT still carries a fire mode";
	// RENDER_BASC is all that remains and has no fire bit, so this removal triggers the clearing.
	renderer.RemoveRenderMode(RENDER_FAINT);
	EXPECT_EQ(renderer.fireRed[5][5], 0);
	EXPECT_EQ(renderer.fireGreen[5][5], 0);
	EXPECT_EQ(renderer.fireBlue[5][5], 0);
	// The trail image goes together with the fire planes, even though a render mode was removed
	// and not the persistent display.
	EXPECT_EQ(TrailPixel(scene), 0u);
}

TEST(RendererModes, RemovingThePersistentDisplayClearsTheAccumulation)
{
	// The run without the removal is the control: it shows that fire and trail would otherwise
	// have survived, so the zeros of the second run come from RemoveDisplayMode.
	for (bool removed : { false, true })
	{
		test::Scene scene;
		StoreWhiteTrail(scene);
		FillPlanes(*scene.renderer, 50);
		if (removed)
		{
			scene.renderer->RemoveDisplayMode(DISPLAY_PERS);
		}
		// The plane must be read before TrailPixel, whose frame would cool it and change the 50.
		EXPECT_EQ(scene.renderer->fireRed[5][5], removed ? 0 : 50);
		EXPECT_EQ(TrailPixel(scene), removed ? 0u : 0xFEFEFEu);
	}
}

TEST(RendererModes, ClearAccumulation)
{
	test::Scene scene;
	StoreWhiteTrail(scene);
	FillPlanes(*scene.renderer, 50);
	scene.renderer->ClearAccumulation();
	EXPECT_EQ(scene.renderer->fireBlue[5][5], 0);
	EXPECT_EQ(TrailPixel(scene), 0u);
}

TEST(RendererModes, AddingDisplayModes)
{
	const struct
	{
		Modes before;
		uint32_t added;
		Modes after;
		// Whether the flag word is expected to be rebuilt from the list, which happens in the
		// cases where the call changes the list.
		bool recompiled;
	} cases[] = {
		{ { DISPLAY_AIRP }, DISPLAY_WARP, { DISPLAY_WARP }, true },
		{ { DISPLAY_AIRP, DISPLAY_PERS }, DISPLAY_AIRV, { DISPLAY_PERS, DISPLAY_AIRV }, true },
		{ { DISPLAY_AIRP, DISPLAY_WARP }, DISPLAY_WARP, { DISPLAY_WARP }, true },
		{ { DISPLAY_WARP }, DISPLAY_WARP, { DISPLAY_WARP }, false },
		{ {}, DISPLAY_AIRH, { DISPLAY_AIRH }, true },
		{ { DISPLAY_AIRC }, DISPLAY_AIRC, { DISPLAY_AIRC }, false },
	};
	// Adding a mode drops each other air mode from the list, even when the new mode is not an air
	// mode: AIRP plus WARP leaves WARP alone. The new mode is appended if absent, so AIRP and PERS
	// plus AIRV become PERS, AIRV. AIRC added to AIRC changes nothing, since a mode does not drop
	// itself.
	for (const auto &entry : cases)
	{
		Renderer renderer(nullptr, nullptr);
		renderer.SetDisplayModes(entry.before);
		// A flag word out of step with the list shows whether the operation recompiled it.
		renderer.displayFlags = 0x80000000u;
		renderer.AddDisplayMode(entry.added);
		EXPECT_EQ(renderer.GetDisplayModes(), entry.after);
		// The expected word is built here from the list, independently of the renderer's own
		// compilation.
		uint32_t expected = 0;
		for (uint32_t mode : entry.after)
		{
			expected |= mode;
		}
		EXPECT_EQ(renderer.displayFlags, entry.recompiled ? expected : 0x80000000u);
	}
}

TEST(RendererModes, RemoveAndSetDisplayModes)
{
	Renderer renderer(nullptr, nullptr);
	renderer.SetDisplayModes({ DISPLAY_PERS, DISPLAY_AIRV, DISPLAY_PERS });
	EXPECT_EQ(renderer.displayFlags, DISPLAY_PERS | DISPLAY_AIRV);
	// DISPLAY_PERS was passed in twice; a copy left behind would show in both the list and the
	// flag word.
	renderer.RemoveDisplayMode(DISPLAY_PERS);
	EXPECT_EQ(renderer.GetDisplayModes(), (Modes{ DISPLAY_AIRV }));
	EXPECT_EQ(renderer.displayFlags, DISPLAY_AIRV);
	// The colour mode is kept apart from the display modes, so setting it must leave their list
	// alone.
	renderer.SetColourMode(COLOUR_HEAT | COLOUR_GRAD);
	EXPECT_EQ(renderer.GetColourMode(), COLOUR_HEAT | COLOUR_GRAD);
	EXPECT_EQ(renderer.GetDisplayModes(), (Modes{ DISPLAY_AIRV }));
	// One call restores all three settings: render modes, display modes and colour mode.
	renderer.ResetModes();
	EXPECT_EQ(renderer.GetRenderModes(), (Modes{ RENDER_BASC, RENDER_FIRE, RENDER_FAINT }));
	EXPECT_TRUE(renderer.GetDisplayModes().empty());
	EXPECT_EQ(renderer.displayFlags, 0u);
	EXPECT_EQ(renderer.GetColourMode(), COLOUR_DEFAULT);
}

// Position matters as well as content: presets are picked by index, and the columns of the frame
// hashes follow the same order. The mode lists are compared in order too, so a reordered list
// fails even where its flag word is unchanged.
TEST(RendererModes, Presets)
{
	const struct
	{
		const char32_t *name;
		Modes renderModes;
		Modes displayModes;
		uint32_t colourMode;
	} expected[] = {
		{ U"Alternative Velocity Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRC }, 0 },
		{ U"Velocity Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRV }, 0 },
		{ U"Pressure Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRP }, 0 },
		{ U"Persistent Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_PERS }, 0 },
		{ U"Fire Display", { RENDER_FIRE, RENDER_FAINT, RENDER_EFFE, RENDER_BASC }, {}, 0 },
		{ U"Blob Display", { RENDER_FIRE, RENDER_FAINT, RENDER_EFFE, RENDER_BLOB }, {}, 0 },
		{ U"Heat Display", { RENDER_BASC }, { DISPLAY_AIRH }, COLOUR_HEAT },
		{ U"Fancy Display", { RENDER_FIRE, RENDER_FAINT, RENDER_GLOW, RENDER_BLUR, RENDER_EFFE, RENDER_BASC },
			{ DISPLAY_WARP }, 0 },
		{ U"Nothing Display", { RENDER_BASC }, {}, 0 },
		{ U"Heat Gradient Display", { RENDER_BASC }, {}, COLOUR_GRAD },
		{ U"Life Gradient Display", { RENDER_BASC }, {}, COLOUR_LIFE },
	};
	Renderer renderer(nullptr, nullptr);
	// The sizes must agree before the loop, which indexes both lists with the same i and would
	// otherwise run past the end of a shorter preset list.
	ASSERT_EQ(renderer.presets.size(), std::size(expected));
	for (size_t i = 0; i < std::size(expected); ++i)
	{
		const DisplayPreset &preset = renderer.presets[i];
		EXPECT_EQ(preset.name, String(expected[i].name)) << i;
		EXPECT_EQ(preset.renderModes, expected[i].renderModes) << i;
		EXPECT_EQ(preset.displayModes, expected[i].displayModes) << i;
		EXPECT_EQ(preset.colourMode, expected[i].colourMode) << i;
	}
}

// Each entry of the colour row spans 9 degrees: 288 / 9 is entry 32 and 4608 / 9 is entry 512.
// Entry 1023, the last, begins at 9207. Temperatures outside the row take its nearest end, so −50
// reads entry 0, and 9999, which would be entry 1111, reads entry 1023.
TEST(RendererModes, HeatColourRows)
{
	const struct
	{
		float temperature;
		uint32_t colour;
	} cases[] = {
		{ 0.0f, PixelRgb(43, 0, 255) },
		{ -50.0f, PixelRgb(43, 0, 255) },
		{ 288.0f, PixelRgb(0, 135, 255) },      // entry 32
		{ 4608.0f, PixelRgb(255, 182, 0) },     // entry 512
		{ 9207.0f, PixelRgb(255, 0, 212) },     // entry 1023
		{ 9999.0f, PixelRgb(255, 0, 212) },
		{ 20000.0f, PixelRgb(255, 0, 212) },
		{ NAN, PixelRgb(255, 0, 212) },         // ClampFloat gives the upper bound for NaN
	};
	for (const auto &entry : cases)
	{
		EXPECT_EQ(Renderer::HeatColour(entry.temperature), entry.colour) << entry.temperature;
	}
}

TEST(RendererModes, FlameAndPlasmaTables)
{
	// The gradient arithmetic is the Canvas's; the renderer must hand it the stops of its two tables.
	uint32_t flameColours[] = { 0xAF9F0F, 0xDFBF6F, 0x60300F, 0x000000 };
	// Stops run from the hot end at 1.0 down to 0.0, and each colour belongs to the position with
	// the same index.
	float flamePositions[] = { 1.0f, 0.9f, 0.5f, 0.0f };
	// The first two stops share a colour, so the top tenth of the plasma table is constant.
	uint32_t plasmaColours[] = { 0xAFFFFF, 0xAFFFFF, 0x301060, 0x301040, 0x000000 };
	float plasmaPositions[] = { 1.0f, 0.9f, 0.5f, 0.25f, 0.0f };
	// The third argument is the number of stops and must match the length of both arrays, 4 here
	// and 5 for plasma.
	unsigned char *flame = Canvas::GenerateGradient(flameColours, flamePositions, 4, GRADIENT_TABLE_ENTRIES);
	unsigned char *plasma = Canvas::GenerateGradient(plasmaColours, plasmaPositions, 5, GRADIENT_TABLE_ENTRIES);
	ASSERT_TRUE(flame && plasma);
	Renderer renderer(nullptr, nullptr);
	// std::equal takes its length from the renderer's table, so the generated one must hold at
	// least as many bytes.
	EXPECT_TRUE(std::equal(renderer.flameTable.begin(), renderer.flameTable.end(), flame));
	EXPECT_TRUE(std::equal(renderer.plasmaTable.begin(), renderer.plasmaTable.end(), plasma));
	// GenerateGradient hands over ownership of its buffer, which is released with std::free and
	// not with delete.
	std::free(flame);
	std::free(plasma);
	// The first three bytes are the channels of entry 0, the stop at position 0.0. Their OR is 0
	// only if all three are, so the table starts at black.
	EXPECT_EQ(renderer.flameTable[0] | renderer.flameTable[1] | renderer.flameTable[2], 0);
}
}
