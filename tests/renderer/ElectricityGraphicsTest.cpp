// The graphics callbacks of the electricity elements as the renderer draws and caches them.
#include "RendererTestSupport.h"

#include <cmath>

#include <gtest/gtest.h>

#include "simulation/PixelModes.h"

namespace
{
// A field drawn with RENDER_NONE, so that each particle shows the colour its callback gave it.
struct ElectricityScene : test::Scene
{
	ElectricityScene()
	{
		renderer->SetRenderModes({ RENDER_NONE });
	}
	// The reference points into the simulation's particle array, so a test can set the state a
	// look depends on before it calls Draw.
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

TEST(ElectricityGraphics, SparkAndThunderLooksAreKeptPerElement)
{
	ElectricityScene scene;
	scene.Place(PT_SPRK, 100, 50);
	scene.Place(PT_THDR, 110, 50);
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), 0xFFFF80u);
	// Read after Draw, because it is the drawing pass that fills the entry.
	const GraphicsCacheEntry &spark = scene.renderer->graphicsCache[PT_SPRK];
	EXPECT_EQ(spark.ready, 1);
	EXPECT_EQ(spark.pixelMode, PMODE_FLAT | FIRE_FAINT);
	EXPECT_EQ(spark.firea, 60);
	// Half of the spark's colour 255, 255, 128, rounded down.
	EXPECT_EQ(PixelRgb(spark.firer, spark.fireg, spark.fireb), PixelRgb(127, 127, 64));
	const GraphicsCacheEntry &thunder = scene.renderer->graphicsCache[PT_THDR];
	EXPECT_EQ(thunder.ready, 1);
	EXPECT_EQ(thunder.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(PixelRgb(thunder.firer, thunder.fireg, thunder.fireb), PixelRgb(144, 192, 255));
}

TEST(ElectricityGraphics, StateLooksAreComputedForEachParticle)
{
	ElectricityScene scene;
	// Two switches and two wires in different states stand side by side, so a look wrongly kept
	// from the first would show in the second.
	scene.Place(PT_SWCH, 100, 50).life = 10;
	scene.Place(PT_SWCH, 102, 50).life = 0;
	scene.Place(PT_WIRE, 104, 50).ctype = 1;
	scene.Place(PT_WIRE, 106, 50).ctype = 2;
	scene.Place(PT_PUMP, 108, 50).life = 10;
	scene.Place(PT_PVOD, 110, 50).life = 5;
	scene.Place(PT_HSWC, 112, 50).life = 10;
	scene.Place(PT_EMP, 114, 50).life = 100;
	scene.Place(PT_WIFI, 116, 50);
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), PixelRgb(17, 217, 24));
	EXPECT_EQ(scene.Pixel(102, 50), 0x103B11u);
	EXPECT_EQ(scene.Pixel(104, 50), PixelRgb(50, 100, 255));
	EXPECT_EQ(scene.Pixel(106, 50), PixelRgb(255, 100, 50));
	// The pump and HSWC add 19 for each unit of life to a channel of 59, so life 10 adds 190; PVOD
	// adds 16 for each, so life 5 adds 80.
	EXPECT_EQ(scene.Pixel(108, 50), PixelRgb(10, 10, 59 + 190));
	EXPECT_EQ(scene.Pixel(110, 50), PixelRgb(0x79 + 80, 0x20, 0x20));
	EXPECT_EQ(scene.Pixel(112, 50), PixelRgb(59 + 190, 10, 10));
	EXPECT_EQ(scene.Pixel(114, 50), PixelRgb(150, 150, 100));
	// One sine, shifted by 2 and 4 radians, gives the three channels, each between 1 and 255. The
	// shifts are added in float before widening, since another rounding could change the truncated
	// value.
	float hue = 3 * 0.0628f;
	EXPECT_EQ(scene.Pixel(116, 50), PixelRgb(int(128 + std::sin(double(hue)) * 127),
										int(128 + std::sin(double(hue + 2.0f)) * 127),
										int(128 + std::sin(double(hue + 4.0f)) * 127)));
	for (int t : { PT_SWCH, PT_WIRE, PT_PUMP, PT_PVOD, PT_HSWC, PT_EMP, PT_WIFI })
	{
		EXPECT_EQ(scene.renderer->graphicsCache[t].ready, 0) << t;
	}
}

TEST(ElectricityGraphics, FadingRayPointIsBlended)
{
	ElectricityScene scene;
	// Replaces the scene's RENDER_NONE, under which the plain colour would show and the alpha
	// would have no effect.
	scene.renderer->SetRenderModes({ RENDER_BASC });
	Particle &point = scene.Place(PT_BRAY, 100, 50);
	point.tmp = 2;
	point.life = 1;
	scene.Draw();
	// Orange (255, 150, 50) at alpha 100 over black, the blend dividing by 256.
	EXPECT_EQ(scene.Pixel(100, 50), PixelRgb(99, 58, 19));
}
}
