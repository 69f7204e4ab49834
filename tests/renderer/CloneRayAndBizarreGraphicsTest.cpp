// The looks of the clones, rays and bizarre elements as the renderer draws them.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include "simulation/PixelModes.h"

namespace
{
// A field drawn with RENDER_NONE, so that each particle shows the colour its callback gave it.
struct CloneScene : test::Scene
{
	CloneScene()
	{
		renderer->SetRenderModes({ RENDER_NONE });
	}
	// Returns the particle inside the simulation's own array, so fields set through the reference
	// are what the next Draw shows.
	Particle &Place(int t, int x, int y)
	{
		return simulation->parts[test::PlaceParticle(*simulation, t, float(x), float(y))];
	}
	void Draw()
	{
		// Clears the picture first, so a pixel read afterwards comes from this pass alone.
		Fill(0);
		renderer->RenderParticles();
	}
};

TEST(CloneRayAndBizarreGraphics, PoweredClonesBrightenWhileOn)
{
	CloneScene scene;
	// Red and green rise by ten for each unit of life: 0x3B is 59, and life 10 makes it 159, while
	// blue stays at 10.
	scene.Place(PT_PCLN, 100, 50).life = 10;
	scene.Place(PT_PCLN, 102, 50).life = 0;
	scene.Place(PT_PBCN, 104, 50).life = 10;
	scene.Place(PT_PBCN, 106, 50).life = -100;
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), PixelRgb(159, 159, 10));
	EXPECT_EQ(scene.Pixel(102, 50), PixelRgb(0x3B, 0x3B, 0x0A));
	EXPECT_EQ(scene.Pixel(104, 50), PixelRgb(159, 79, 10));
	EXPECT_EQ(scene.Pixel(106, 50), PixelRgb(0, 0, 10)) << "limited to 0 after the callback";
	// The entry must stay unready, because a kept look would give both particles of the type the
	// same brightness.
	EXPECT_EQ(scene.renderer->graphicsCache[PT_PCLN].ready, 0);
}

TEST(CloneRayAndBizarreGraphics, BizarreColourIsLimitedAfterTheCallback)
{
	CloneScene scene;
	// The set bits count 2 for red, 10 for green and 12 for blue, each scaled by 624 / (2 + 10 +
	// 12 + 1) = 24. That gives 48, 240 and 288, and the last is limited to 255.
	scene.Place(PT_BIZR, 100, 50).ctype = 0x47FFFF;
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), PixelRgb(48, 240, 255));
	EXPECT_EQ(scene.renderer->graphicsCache[PT_BIZR].ready, 0);
}

TEST(CloneRayAndBizarreGraphics, PlainLooksAreKeptPerElement)
{
	CloneScene scene;
	scene.Place(PT_CLNE, 100, 50);
	scene.Place(PT_DRAY, 102, 50);
	scene.Place(PT_CRAY, 104, 50);
	scene.Draw();
	EXPECT_EQ(scene.Pixel(100, 50), 0xFFD010u);
	EXPECT_EQ(scene.Pixel(102, 50), 0xFFFF00u);
	EXPECT_EQ(scene.Pixel(104, 50), 0xBBFF00u);
	// A ready entry lets later particles of the element reuse the stored look without another
	// call.
	EXPECT_EQ(scene.renderer->graphicsCache[PT_CLNE].ready, 1);
}
}
