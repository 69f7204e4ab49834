// The fire kernel and the fire planes: spreading over the picture and cooling in place.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const int KERNEL[12][12] = {
	{ 0, 1, 4, 7, 9, 11, 11, 9, 6, 3, 1, 0 },
	{ 1, 5, 12, 21, 28, 33, 33, 28, 19, 10, 3, 0 },
	{ 4, 12, 26, 44, 60, 70, 70, 60, 40, 21, 8, 0 },
	{ 7, 21, 44, 75, 103, 121, 121, 103, 68, 37, 14, 0 },
	{ 9, 28, 60, 103, 141, 165, 165, 141, 94, 51, 19, 0 },
	{ 11, 33, 70, 121, 165, 193, 193, 165, 109, 59, 22, 0 },
	{ 11, 33, 70, 121, 165, 193, 193, 165, 109, 59, 22, 0 },
	{ 9, 28, 60, 103, 141, 165, 165, 141, 94, 51, 19, 0 },
	{ 6, 19, 40, 68, 94, 109, 109, 94, 62, 34, 12, 0 },
	{ 3, 10, 21, 37, 51, 59, 59, 51, 34, 18, 6, 0 },
	{ 1, 3, 8, 14, 19, 22, 22, 19, 12, 6, 2, 0 },
	{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
};

TEST(RendererFire, KernelAtIntensityOne)
{
	Renderer renderer(nullptr, nullptr);
	for (int k = 0; k < 12; ++k)
	{
		for (int l = 0; l < 12; ++l)
		{
			EXPECT_EQ(renderer.fireKernel[k][l], KERNEL[k][l]) << k << ", " << l;
		}
	}
}

TEST(RendererFire, PrepareAlphaRebuildsTheKernel)
{
	Renderer renderer(nullptr, nullptr);
	renderer.PrepareAlpha(4, 2.0f);
	EXPECT_EQ(renderer.fireKernel[5][5], 386);
	for (int k = 0; k < 12; ++k)
	{
		for (int l = 0; l < 12; ++l)
		{
			// Each weight is truncated once, from the doubled value.
			int weight = renderer.fireKernel[k][l];
			EXPECT_TRUE(weight == 2 * KERNEL[k][l] || weight == 2 * KERNEL[k][l] + 1) << k << ", " << l;
		}
	}
	renderer.PrepareAlpha(100, 1.0f);
	EXPECT_EQ(renderer.fireKernel[8][8], 62) << "the size argument is not used";
	renderer.PrepareAlpha(4, 0.0f);
	EXPECT_EQ(renderer.fireKernel[5][5], 0);
}

struct FireScene : test::Scene
{
	FireScene()
	{
		Fill(0);
	}
	void Set(int cx, int cy, uint8_t red, uint8_t green = 0, uint8_t blue = 0)
	{
		renderer->fireRed[cy][cx] = red;
		renderer->fireGreen[cy][cx] = green;
		renderer->fireBlue[cy][cx] = blue;
	}
};

TEST(RendererFire, OneCellSpreadsThroughTheKernel)
{
	FireScene scene;
	scene.Set(10, 10, 255);
	scene.renderer->RenderFire();
	for (auto [x, y] : { std::pair{ 41, 41 }, { 42, 41 }, { 41, 42 }, { 42, 42 } })
	{
		EXPECT_EQ(scene.Pixel(x, y), PixelRgb(192, 0, 0)) << x << ", " << y;   // (255 · 193) >> 8
	}
	EXPECT_EQ(scene.Pixel(40, 40), PixelRgb(140, 0, 0));
	EXPECT_EQ(scene.Pixel(44, 43), PixelRgb(93, 0, 0));
	EXPECT_EQ(scene.Pixel(36, 36), 0u);
	// Kernel row and column 11 are zero: nothing reaches x = 47 or y = 47.
	for (const auto &[x, y] : scene.Changed(0))
	{
		EXPECT_TRUE(x >= 36 && x <= 46 && y >= 36 && y <= 46) << x << ", " << y;
	}
	// ((8 · 255) >> 4) − 4 = 123 for the cell alone; in place, the cells above and to the left have already
	// taken 11, 11, 11 and 13 from it and give them back: (2040 + 46) >> 4, − 4.
	EXPECT_EQ(scene.renderer->fireRed[10][10], 126);
	EXPECT_EQ(scene.renderer->fireRed[9][9], 11);
	EXPECT_EQ(scene.renderer->fireRed[11][11], 4);
}

TEST(RendererFire, CoolingUsesTheNeighboursAlreadyCooled)
{
	FireScene scene;
	scene.Set(10, 10, 160);
	scene.Set(11, 10, 160);
	scene.Set(50, 50, 7);
	scene.renderer->RenderFire();
	// Worked through cell by cell, rows from the top and columns from the left.
	const struct
	{
		int cx, cy;
		int value;
	} cases[] = {
		{ 10, 9, 16 },    // the row above sees both cells uncooled: (160 + 160) >> 4, − 4
		{ 9, 10, 7 },     // 6 and 16 from the cooled row above, 160 from the uncooled right neighbour
		{ 10, 10, 88 },   // 8 · 160, the cooled row above and left (6 + 16 + 17 + 7), 160 on the right
		{ 11, 10, 84 },   // 8 · 160 + 16 + 17 + 6 above + 88 on the left
		{ 12, 10, 2 },
		{ 10, 11, 7 },
		{ 50, 50, 0 },    // (56 >> 4) − 4 is negative
	};
	for (const auto &entry : cases)
	{
		EXPECT_EQ(scene.renderer->fireRed[entry.cy][entry.cx], entry.value) << entry.cx << ", " << entry.cy;
	}
	EXPECT_EQ(scene.renderer->fireGreen[10][10], 0);
}

TEST(RendererFire, CellsAtTheEdges)
{
	FireScene scene;
	scene.Set(0, 10, 255);
	scene.Set(152, 95, 0, 0, 255);
	scene.renderer->RenderFire();
	EXPECT_EQ(scene.Pixel(0, 42), PixelRgb(164, 0, 0));   // kernel column 4
	for (const auto &[x, y] : scene.Changed(0))
	{
		EXPECT_TRUE(x <= 7 || (x >= 604 && y >= 376)) << x << ", " << y << ": nothing wraps to another row";
	}
	EXPECT_EQ(scene.Pixel(609, 381), PixelRgb(0, 0, 192));
	EXPECT_EQ(scene.Pixel(609, 385), PixelRgb(0, 0, 58)) << "the last cell spreads below the field";
	// Fewer neighbours give back less than in the middle of the field (126).
	EXPECT_EQ(scene.renderer->fireRed[10][0], 124);
	EXPECT_EQ(scene.renderer->fireBlue[95][152], 125);
}

TEST(RendererFire, HighlightHalvesTheSpreadButNotTheCooling)
{
	FireScene scene;
	scene.Set(10, 10, 255);
	scene.renderer->highlightElement = 1;
	scene.renderer->RenderFire();
	EXPECT_EQ(scene.Pixel(41, 41), PixelRgb(95, 0, 0));   // (255 · 96) >> 8
	EXPECT_EQ(scene.renderer->fireRed[10][10], 126);
}

TEST(RendererFire, NothingWithoutAFireMode)
{
	FireScene scene;
	scene.renderer->SetRenderModes({ RENDER_BASC, RENDER_EFFE });
	scene.Set(10, 10, 255);
	scene.renderer->RenderFire();
	EXPECT_TRUE(scene.Changed(0).empty());
	EXPECT_EQ(scene.renderer->fireRed[10][10], 255);
}

TEST(RendererFire, FireAddsOverWhatIsDrawn)
{
	FireScene scene;
	scene.Fill(0x0000FF);
	scene.Set(10, 10, 255);
	scene.renderer->RenderFire();
	EXPECT_EQ(scene.Pixel(41, 41), PixelRgb(192, 0, 254));
}
}
