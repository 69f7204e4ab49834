// The frame pass: pass order, the trail image, gravity lensing, the EMP flash, gravity zones, sampling, zoom.
#include "RendererTestSupport.h"

#include "graphics/PixelBuffer.h"
#include "simulation/Gravity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using test::TEST_ELEMENT;

// A black scene with one plain white element and RENDER_NONE, which leaves flat pixels but no
// blend, glow or fire bits. A placed particle is therefore exactly one pixel of its element's
// colour, and the expected values below can be worked out by hand.
struct FrameScene : test::Scene
{
	FrameScene()
	{
		renderer->SetRenderModes({ RENDER_NONE });
		test::DefineElement(*simulation, TEST_ELEMENT, 0xFFFFFF, TYPE_SOLID, nullptr);
		Fill(0);
	}
	int Place(float x, float y)
	{
		return test::PlaceParticle(*simulation, TEST_ELEMENT, x, y);
	}
	void SetGravity(float gx, float gy)
	{
		// One fill covers the whole plane, starting at its first cell, so every cell gets the same
		// pull and the expected shift does not depend on where a particle stands.
		std::fill_n(&simulation->gravityFieldX[0][0], XCELLS * YCELLS, gx);
		std::fill_n(&simulation->gravityFieldY[0][0], XCELLS * YCELLS, gy);
	}
};

TEST(RendererFrame, TrailFadesByOneLevelPerFrame)
{
	FrameScene scene;
	scene.renderer->SetDisplayModes({ DISPLAY_PERS });
	int i = scene.Place(7, 7);
	scene.renderer->RenderSimulation();
	EXPECT_EQ(scene.Pixel(7, 7), 0xFFFFFFu);
	// Moving the particle leaves (7, 7) to the trail alone, while (9, 7) is drawn anew in each
	// frame and must stay at full white.
	scene.simulation->parts[i].x = 9;
	// Each frame takes one level off the stored image, so the pixel shows 254 after frame 1, 155
	// after frame 100 and 0 after frame 255.
	for (int frame = 1; frame <= 255; ++frame)
	{
		scene.renderer->ClearScreen();
		scene.renderer->RenderSimulation();
		if (frame == 1 || frame == 100 || frame == 255)
		{
			uint32_t level = uint32_t(255 - frame);
			ASSERT_EQ(scene.Pixel(7, 7), PixelRgb(level, level, level)) << frame;
			ASSERT_EQ(scene.Pixel(9, 7), 0xFFFFFFu) << "the particle where it is now";
		}
	}
	// The trail covers the field rows only; what lies below them is the screen's own.
	scene.canvas->BlendPixel(7, 400, 9, 9, 9, 255);
	// ClearScreen is left out here on purpose: it would wipe the pixel at row 400, whose survival
	// is being checked.
	scene.renderer->RenderSimulation();
	EXPECT_EQ(scene.Pixel(7, 400), 0x090909u);
}

TEST(RendererFrame, LensingWithoutGravityAddsTheFrameOntoTheScreen)
{
	FrameScene scene;
	scene.renderer->SetDisplayModes({ DISPLAY_WARP });
	scene.simulation->elements[TEST_ELEMENT].Colour = 0x204080;
	scene.Place(20, 20);
	scene.Fill(0x101010);
	scene.renderer->RenderSimulation();
	// The sum goes channel by channel: 0x20 + 0x10, 0x40 + 0x10 and 0x80 + 0x10 give 0x305090. A
	// frame copied over the screen would give 0x204080 instead.
	EXPECT_EQ(scene.Pixel(20, 20), 0x305090u);
	EXPECT_EQ(scene.Pixel(21, 20), 0x101010u);
	// Column 615 lies right of the 612 columns of the field, so the frame adds nothing there.
	EXPECT_EQ(scene.Pixel(615, 10), 0x101010u);
	EXPECT_EQ(scene.renderer->TargetPixels(), scene.canvas->Pixels()) << "the target is given back";
}

TEST(RendererFrame, StrongGravitySplitsTheColours)
{
	FrameScene scene;
	scene.renderer->SetDisplayModes({ DISPLAY_WARP });
	scene.SetGravity(4.0f, 0.0f);
	scene.Place(20, 20);
	scene.Place(0, 40);
	scene.Fill(0x010101);
	scene.renderer->RenderSimulation();
	// Sources x + 0.5 − 3 (red), x + 0.5 − 3.5 (green), x + 0.5 − 4 (blue), truncated.
	EXPECT_EQ(scene.Pixel(23, 20), 0xFFFF01u);
	// At x = 24 the sources are 21.5, 21 and 20.5, so blue alone reads the particle at 20. At x =
	// 23 they are 20.5, 20 and 19.5, and blue alone misses it. Adding 0xFF onto the background's
	// 0x01 stops at 0xFF.
	EXPECT_EQ(scene.Pixel(24, 20), 0x0101FFu);
	EXPECT_EQ(scene.Pixel(20, 20), 0x010101u);
	// The blue source is 3 + 0.5 − 4 = −0.5, which truncates to column 0 and still counts as
	// inside. At x = 2 it is −1.5, which becomes −1, and the whole pixel is skipped although red's
	// −0.5 would still reach column 0.
	EXPECT_EQ(scene.Pixel(3, 40), 0xFFFFFFu);
	EXPECT_EQ(scene.Pixel(2, 40), 0x010101u) << "a blue source left of the field leaves the pixel alone";
	// With NaN no source position can be used, so not even the two particles may appear on the
	// screen.
	scene.SetGravity(NAN, 0.0f);
	scene.Fill(0x010101);
	scene.renderer->RenderSimulation();
	EXPECT_TRUE(scene.Changed(0x010101).empty());
}

TEST(RendererFrame, TrailAndLensingTogether)
{
	FrameScene scene;
	scene.renderer->SetDisplayModes({ DISPLAY_PERS, DISPLAY_WARP });
	int i = scene.Place(7, 7);
	scene.renderer->RenderSimulation();
	EXPECT_EQ(scene.Pixel(7, 7), 0xFFFFFFu);
	scene.simulation->parts[i].type = 0;
	// The screen was not cleared and still holds 0xFFFFFF here. Reading 0xFEFEFE shows that the
	// faded trail replaces the old pixel; added onto it, the sum would have stayed white.
	scene.renderer->RenderSimulation();
	// The trail image was taken from the warp buffer and written to the real screen.
	EXPECT_EQ(scene.Pixel(7, 7), 0xFEFEFEu);
}

TEST(RendererFrame, Flash)
{
	const struct
	{
		int flash;
		uint32_t renderMode;
		uint32_t pixel;
	} cases[] = {
		{ 1, RENDER_BASC, 0x000001 },    // alpha 2 of (2, 101, 255)
		{ 40, RENDER_BASC, 0x23395B },   // alpha 92 of (100, 160, 255)
		{ 90, RENDER_EFFE, 0x23395B },
		{ 40, RENDER_FIRE, 0 },          // no effect bit
		{ 0, RENDER_BASC, 0 },
		{ -5, RENDER_BASC, 0 },
	};
	// Strengths 40 and 90 expect the same pixel, so the flash has reached its cap by 40. The
	// values follow from alpha times channel over 256, rounded down: 92 * 100 / 256 is 35, or
	// 0x23.
	for (const auto &entry : cases)
	{
		// Each case needs its own black scene, because the flash is blended onto whatever the
		// screen already holds.
		FrameScene scene;
		scene.renderer->SetRenderModes({ entry.renderMode });
		scene.simulation->empFlash = entry.flash;
		scene.renderer->RenderSimulation();
		EXPECT_EQ(scene.Pixel(0, 0), entry.pixel) << entry.flash;
		// (611, 383) is the last pixel of the field; one step right or down must stay black.
		EXPECT_EQ(scene.Pixel(611, 383), entry.pixel) << entry.flash;
		EXPECT_EQ(scene.Pixel(612, 383), 0u);
		EXPECT_EQ(scene.Pixel(611, 384), 0u);
	}
}

TEST(RendererFrame, GravityZones)
{
	FrameScene scene;
	std::fill_n(&scene.simulation->gravity->mask[0][0], XCELLS * YCELLS, 0u);
	// The mask is indexed row first, so this cell covers x 12 to 15 and y 8 to 11, the 16 pixels
	// counted below.
	scene.simulation->gravity->mask[2][3] = 1;
	scene.renderer->RenderSimulation();
	EXPECT_TRUE(scene.Changed(0).empty()) << "zones are shown only while asked for";
	scene.renderer->showGravityZones = true;
	scene.renderer->RenderSimulation();
	EXPECT_EQ(scene.Changed(0).size(), 16u);
	EXPECT_EQ(scene.Pixel(12, 8), 0x775D00u);
	EXPECT_EQ(scene.Pixel(15, 11), 0x775D00u);
	// Within a cell, the corners (0, 0) and (3, 3) take the yellow tone, while (1, 0) and (0, 3)
	// take the grey one.
	EXPECT_EQ(scene.Pixel(13, 8), 0x0F0F0Fu);
	EXPECT_EQ(scene.Pixel(12, 11), 0x0F0F0Fu);
}

TEST(RendererFrame, FireIsDrawnOverTheParticles)
{
	FrameScene scene;
	// RENDER_NONE carries no fire bits, so the default modes are needed for the fire plane to
	// show.
	scene.renderer->ResetModes();
	scene.simulation->elements[TEST_ELEMENT].Colour = 0x0000FF;
	scene.Place(41, 41);
	// Cell (10, 10) covers pixels 40 to 43 on both axes and so includes the particle at (41, 41).
	// Blue falling from 0xFF to 0xFE shows that the fire is blended over the particle's pixel.
	scene.renderer->fireRed[10][10] = 255;
	scene.renderer->RenderSimulation();
	EXPECT_EQ(scene.Pixel(41, 41), 0xC000FEu);
}

TEST(RendererFrame, SampleColourAndFieldCopy)
{
	FrameScene scene;
	for (int i = 0; i < WINDOWW * WINDOWH; ++i)
	{
		// Each pixel holds its own index, so a value read back tells exactly which pixel it came
		// from.
		scene.canvas->Pixels()[i] = uint32_t(i);
	}
	const struct
	{
		int x, y;
		uint32_t sampled;
	} cases[] = {
		{ 10, 10, 10 * WINDOWW + 10 }, { 628, 423, WINDOWW * WINDOWH - 1 }, { 629, 0, 0 }, { 0, 424, 0 },
		{ -1, 5, 0 },
	};
	for (const auto &entry : cases)
	{
		scene.renderer->UpdateSampleColour(entry.x, entry.y);
		EXPECT_EQ(scene.renderer->sampledColour, entry.sampled) << entry.x << ", " << entry.y;
	}
	std::unique_ptr<PixelBuffer> area = scene.renderer->CopySimulationArea();
	ASSERT_EQ(area->Width(), XRES);
	ASSERT_EQ(area->Height(), YRES);
	EXPECT_EQ(area->Pixels()[0], 0u);
	// Field pixel (1, 1) is at XRES + 1 in the copy but at WINDOWW + 1 on the screen. Treating
	// both as equally wide would shift each row after the first.
	EXPECT_EQ(area->Pixels()[XRES + 1], uint32_t(WINDOWW + 1));
	EXPECT_EQ(area->Pixels()[XRES * YRES - 1], uint32_t(383 * WINDOWW + 611));
	scene.renderer->ClearScreen();
	EXPECT_TRUE(scene.Changed(0).empty());
}

// A scope of 4 by 4 pixels with its top left at (100, 100), shown in a window at (300, 50). The
// red and blue marks sit in opposite corners of the scope, so the tests can follow the first and
// the last block.
struct ZoomScene : FrameScene
{
	ZoomScene(int factor)
	{
		Renderer &r = *renderer;
		r.zoomEnabled = true;
		r.zoomScopeX = 100;
		r.zoomScopeY = 100;
		r.zoomScopeSize = 4;
		r.zoomFactor = factor;
		r.zoomWindowX = 300;
		r.zoomWindowY = 50;
		Fill(0x202020);
		canvas->BlendPixel(100, 100, 255, 0, 0, 255);
		canvas->BlendPixel(103, 103, 0, 0, 255, 255);
	}
};

TEST(RendererFrame, ZoomWindow)
{
	// Each scope pixel becomes a block of 2 by 2 with a black gap of one, so pixel k starts at 300
	// + 3k. The blue mark, k = 3, fills columns 309 and 310, and its gap is column 311.
	ZoomScene scene(3);
	scene.renderer->RenderZoom();
	EXPECT_EQ(scene.Pixel(300, 50), 0xFF0000u);
	EXPECT_EQ(scene.Pixel(301, 51), 0xFF0000u);
	EXPECT_EQ(scene.Pixel(302, 50), 0u) << "a black gap between blocks";
	EXPECT_EQ(scene.Pixel(303, 50), 0x202020u);
	EXPECT_EQ(scene.Pixel(310, 60), 0x0000FFu);
	EXPECT_EQ(scene.Pixel(311, 61), 0u);
	EXPECT_EQ(scene.Pixel(299, 49), 0u) << "inner frame";
	EXPECT_EQ(scene.Pixel(298, 48), 0xC0C0C0u) << "outer frame";
	// The window ends at 300 + 4 * 3 = 312, where the outer frame runs directly after the last
	// block's gap.
	EXPECT_EQ(scene.Pixel(312, 62), 0xC0C0C0u);
	EXPECT_EQ(scene.Pixel(313, 63), 0x202020u);
	// The scope's frame in contrast pixels, the scope itself untouched.
	for (auto [x, y] : { std::pair{ 99, 99 }, { 104, 99 }, { 99, 104 }, { 104, 104 }, { 99, 101 }, { 102, 104 } })
	{
		EXPECT_EQ(scene.Pixel(x, y), 0xC0C0C0u) << x << ", " << y;
	}
	EXPECT_EQ(scene.Pixel(100, 100), 0xFF0000u);
	EXPECT_EQ(scene.Pixel(101, 101), 0x202020u);
}

TEST(RendererFrame, ZoomFactorOneCopiesNothing)
{
	// A factor of 1 leaves blocks of 0 pixels beside their gap, so the window of 4 by 4 stays
	// black and its outer frame ends at column 304.
	ZoomScene scene(1);
	scene.renderer->RenderZoom();
	EXPECT_EQ(scene.Pixel(300, 50), 0u);
	EXPECT_EQ(scene.Pixel(303, 53), 0u);
	EXPECT_EQ(scene.Pixel(298, 48), 0xC0C0C0u);
	EXPECT_EQ(scene.Pixel(305, 48), 0x202020u);
	ZoomScene disabled(8);
	disabled.renderer->zoomEnabled = false;
	disabled.renderer->RenderZoom();
	// The two changed pixels are the marks set by the ZoomScene constructor, so a disabled zoom
	// draws nothing.
	EXPECT_EQ(disabled.Changed(0x202020).size(), 2u);
}

TEST(RendererFrame, ZoomAtTheScreenEdgeIsClipped)
{
	// A window reaching past the screen's corner: the blocks and frames are cut off, nothing wraps or overruns.
	ZoomScene scene(8);
	scene.renderer->zoomWindowX = 600;
	scene.renderer->zoomWindowY = 400;
	// The scope now covers the last four columns of the field, 608 to 611, which puts the right
	// side of its frame at column 612, outside the field.
	scene.renderer->zoomScopeX = 608;
	scene.renderer->zoomScopeY = 380;
	scene.renderer->RenderZoom();
	EXPECT_EQ(scene.Pixel(600, 400), 0x202020u);
	EXPECT_EQ(scene.Pixel(607, 400), 0u);
	EXPECT_EQ(scene.Pixel(628, 422), 0x202020u);
	EXPECT_EQ(scene.Pixel(607, 379), 0xC0C0C0u);
	EXPECT_EQ(scene.Pixel(612, 379), 0x202020u) << "contrast pixels stay inside the field";
	// A write to (629, 400) without a bounds check would land on (0, 401), the next pixel in
	// memory.
	EXPECT_EQ(scene.Pixel(0, 401), 0x202020u);
}
}
