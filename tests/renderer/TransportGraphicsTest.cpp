// The pipes' graphics as the renderer draws them: the pattern's colours and the look of the load.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include "simulation/PixelModes.h"

namespace
{
// A field drawn with RENDER_NONE, so that each particle shows the colour its callback gave it.
struct TransportScene : test::Scene
{
	TransportScene()
	{
		renderer->SetRenderModes({ RENDER_NONE });
	}
	// The reference points into the simulation's own particle array, so fields set through it
	// after placing are what the next Draw reads.
	Particle &Place(int t, int x, int y)
	{
		return simulation->parts[test::PlaceParticle(*simulation, t, float(x), float(y))];
	}
	void Draw()
	{
		Fill(0);
		renderer->RenderParticles();
	}
};

TEST(TransportGraphics, PipesShowTheirColourOfThePattern)
{
	TransportScene scene;
	// Bits 18 and 19 of tmp pick the colour: 1 << 18 is 0x40000 and gives red, 2 << 18 green, 3 <<
	// 18 blue, and 0 the plain grey.
	scene.Place(PT_PIPE, 100, 50).tmp = 0;
	scene.Place(PT_PIPE, 102, 50).tmp = 0x40000;
	scene.Place(PT_PPIP, 104, 50).tmp = 0x80000;
	scene.Place(PT_PIPE, 106, 50).tmp = 0xC0000;
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), 0x444444u);
	EXPECT_EQ(scene.Pixel(102, 50), PixelRgb(50, 1, 1));
	EXPECT_EQ(scene.Pixel(104, 50), PixelRgb(1, 50, 1));
	EXPECT_EQ(scene.Pixel(106, 50), PixelRgb(1, 1, 50));
	// The colour differs from pipe to pipe, so one look cached for the whole type would be wrong.
	EXPECT_EQ(scene.renderer->graphicsCache[PT_PIPE].ready, 0);
}

TEST(TransportGraphics, ALoadedPipeLooksLikeItsLoad)
{
	TransportScene scene;
	Particle &spark = scene.Place(PT_PIPE, 100, 50);
	spark.tmp = 0x40000;
	spark.ctype = PT_SPRK;
	Particle &figure = scene.Place(PT_PIPE, 102, 50);
	figure.tmp = 0x40000;
	figure.ctype = PT_STKM;
	Particle &disabled = scene.Place(PT_PIPE, 104, 50);
	disabled.tmp = 0x80000;
	disabled.ctype = PT_DUST;
	scene.simulation->elements[PT_DUST].Enabled = 0;
	// STKM is enabled so that its grey pixel comes from the rule for figures, not from the one
	// that hides disabled DUST.
	scene.simulation->elements[PT_STKM].Enabled = 1;
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), 0xFFFF80u) << "SPRK's own look, drawn on a scratch particle";
	EXPECT_EQ(scene.Pixel(102, 50), 0x444444u) << "figures are not drawn inside pipes";
	EXPECT_EQ(scene.Pixel(104, 50), PixelRgb(1, 50, 1)) << "a disabled load is not shown";

	// This colour differs from the 0xFFFF80 seen above, so the second Draw proves that the entry
	// was used.
	scene.renderer->graphicsCache[PT_SPRK] = { 1, PMODE_FLAT, 255, 10, 20, 30, 0, 0, 0, 0 };
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), PixelRgb(10, 20, 30)) << "a cached look is copied";
}
}
