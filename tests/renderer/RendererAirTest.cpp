// The air displays (pressure, velocity, ambient heat, combined) and the gravity field lines.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Neither black nor a colour that a case expects, so an untouched pixel cannot be taken for still
// air, which is painted black.
constexpr uint32_t BACKGROUND = 0x123456;
constexpr int CX = 20;
constexpr int CY = 30;

struct AirScene : test::Scene
{
	AirScene()
	{
		Fill(BACKGROUND);
	}
	// Takes the column first, while the maps are indexed by row first.
	void SetCell(int cx, int cy, float pressure, float vx, float vy, float heat = 295.15f)
	{
		simulation->pressureMap[cy][cx] = pressure;
		simulation->velocityXMap[cy][cx] = vx;
		simulation->velocityYMap[cy][cx] = vy;
		simulation->ambientHeatMap[cy][cx] = heat;
	}
	// The colour of the cell when all 16 of its pixels agree; a marker value otherwise.
	uint32_t CellColour(int cx, int cy) const
	{
		uint32_t first = Pixel(cx * 4, cy * 4);
		for (int j = 0; j < 4; ++j)
		{
			for (int i = 0; i < 4; ++i)
			{
				if (Pixel(cx * 4 + i, cy * 4 + j) != first)
				{
					// The marker is not 0, so a partly painted cell cannot pass for a black one.
					return 0xFF000000;
				}
			}
		}
		return first;
	}
	void Render(std::vector<uint32_t> displayModes)
	{
		renderer->SetDisplayModes(displayModes);
		renderer->RenderAir();
	}
};

struct AirCase
{
	const char *name;
	uint32_t display;
	// In the combined display vx, vy and pressure add up, each scaled by its own limit. For
	// pressure 2, vx 6 and vy -5, red is S(6, 24) + S(5, 20) + S(2, 16) = 63 + 63 + 31 = 157,
	// green is S(6, 20) + S(5, 24) = 76 + 53 = 129, and blue is red without the pressure, 126.
	// Underpressure goes to blue instead of red.
	float pressure, vx, vy, heat;
	uint32_t expected;
};

// S(v, max) = (int)(v · 255 / max), 0 below 0, 255 above max.
const AirCase AIR_CASES[] = {
	{ "pressure zero is black", DISPLAY_AIRP, 0.0f, 0, 0, 0, PixelRgb(0, 0, 0) },
	{ "overpressure in red", DISPLAY_AIRP, 4.0f, 3, 3, 0, PixelRgb(127, 0, 0) },
	{ "small overpressure", DISPLAY_AIRP, 1.0f, 0, 0, 0, PixelRgb(31, 0, 0) },
	{ "full red from 8", DISPLAY_AIRP, 8.0f, 0, 0, 0, PixelRgb(255, 0, 0) },
	{ "full red above 8", DISPLAY_AIRP, 100.0f, 0, 0, 0, PixelRgb(255, 0, 0) },
	{ "underpressure in blue", DISPLAY_AIRP, -2.0f, 0, 0, 0, PixelRgb(0, 0, 63) },
	{ "full blue from -8", DISPLAY_AIRP, -8.0f, 0, 0, 0, PixelRgb(0, 0, 255) },
	{ "velocity with overpressure", DISPLAY_AIRV, 4.0f, -4.0f, 2.0f, 0, PixelRgb(127, 127, 63) },
	{ "negative pressure adds no green", DISPLAY_AIRV, -3.0f, 8.0f, -1.0f, 0, PixelRgb(255, 0, 31) },
	{ "combined underpressure", DISPLAY_AIRC, -4.0f, 6.0f, 0.0f, 0, PixelRgb(63, 76, 126) },
	{ "combined overpressure", DISPLAY_AIRC, 2.0f, 6.0f, -5.0f, 0, PixelRgb(157, 129, 126) },
	{ "combined channels saturate", DISPLAY_AIRC, 16.0f, 24.0f, 24.0f, 0, PixelRgb(255, 255, 255) },
	{ "pressure display wins over combined", DISPLAY_AIRP | DISPLAY_AIRC, 4.0f, 24, 24, 0, PixelRgb(127, 0, 0) },
	{ "velocity display wins over heat", DISPLAY_AIRV | DISPLAY_AIRH, 0.0f, 4.0f, 0, 9999, PixelRgb(127, 0, 0) },
	// Heat table entries times 0.7, truncated: entry 0 (43, 0, 255), 32 (0, 135, 255), 1023 (255, 0, 212).
	{ "heat at 0 K", DISPLAY_AIRH, 0, 0, 0, 0.0f, PixelRgb(30, 0, 178) },
	{ "heat at 290 K", DISPLAY_AIRH, 0, 0, 0, 290.0f, PixelRgb(0, 94, 178) },
	{ "heat at the hot end", DISPLAY_AIRH, 0, 0, 0, 9999.0f, PixelRgb(178, 0, 148) },
	{ "heat beyond the table", DISPLAY_AIRH, 0, 0, 0, 20000.0f, PixelRgb(178, 0, 148) },
	{ "NaN pressure shows as none", DISPLAY_AIRP, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0 },
};

TEST(RendererAir, CellColourPerDisplay)
{
	for (const AirCase &c : AIR_CASES)
	{
		SCOPED_TRACE(c.name);
		AirScene scene;
		// Heat cases draw nothing without this, and it makes no difference to the expected colours
		// of the other displays.
		scene.simulation->aheatEnable = 1;
		scene.SetCell(CX, CY, c.pressure, c.vx, c.vy, c.heat);
		scene.renderer->SetDisplayModes({});
		// Written directly so that a case can switch on two displays at once and show which one
		// RenderAir prefers.
		scene.renderer->displayFlags = c.display;
		scene.renderer->RenderAir();
		EXPECT_EQ(scene.CellColour(CX, CY), c.expected);
	}
}

TEST(RendererAir, EveryCellIsPaintedOpaque)
{
	AirScene scene;
	scene.SetCell(0, 0, 8.0f, 0, 0);
	// The first and the last cell together catch a loop that stops short at either end; the pixels
	// just past the field catch one that runs on.
	scene.SetCell(XCELLS - 1, YCELLS - 1, -8.0f, 0, 0);
	scene.Render({ DISPLAY_AIRP });
	EXPECT_EQ(scene.CellColour(0, 0), PixelRgb(255, 0, 0));
	EXPECT_EQ(scene.CellColour(XCELLS - 1, YCELLS - 1), PixelRgb(0, 0, 255));
	EXPECT_EQ(scene.CellColour(70, 50), 0u) << "still air is black";
	EXPECT_EQ(scene.Pixel(XRES, 0), BACKGROUND) << "the menu column is not touched";
	EXPECT_EQ(scene.Pixel(0, YRES), BACKGROUND) << "nor the button strip";
}

// The undimmed colour would be (255, 255, 127): vx and pressure are at their limit of 8 and vy at
// half of it. A tenth of that with the fraction dropped is (25, 25, 12).
TEST(RendererAir, HighlightDimsEveryChannel)
{
	AirScene scene;
	scene.renderer->highlightElement = PT_DUST;
	scene.SetCell(CX, CY, 8.0f, 8.0f, 4.0f);
	scene.Render({ DISPLAY_AIRV });
	EXPECT_EQ(scene.CellColour(CX, CY), PixelRgb(25, 25, 12));
}

// The cell is stirred on all counts, so an unchanged background shows that the pass was skipped
// and not that it painted black.
TEST(RendererAir, NothingWithoutAnAirDisplay)
{
	AirScene scene;
	scene.SetCell(CX, CY, 8.0f, 8.0f, 8.0f);
	scene.Render({ DISPLAY_PERS, DISPLAY_WARP });
	EXPECT_TRUE(scene.Changed(BACKGROUND).empty());
}

TEST(RendererAir, HeatDisplayNeedsAmbientHeat)
{
	AirScene scene;
	scene.SetCell(CX, CY, 8.0f, 0, 0, 1000.0f);
	scene.simulation->aheatEnable = 0;
	scene.renderer->SetDisplayModes({});
	scene.renderer->displayFlags = DISPLAY_AIRH | DISPLAY_AIRP;
	scene.renderer->RenderAir();
	EXPECT_TRUE(scene.Changed(BACKGROUND).empty()) << "not even the pressure display is drawn";
	// The same scene is drawn again with just this switch changed. The pressure display then wins
	// over heat, so the cell is full red despite its 1000 K.
	scene.simulation->aheatEnable = 1;
	scene.renderer->RenderAir();
	EXPECT_EQ(scene.CellColour(CX, CY), PixelRgb(255, 0, 0));
}

struct GravityScene : test::Scene
{
	// Points are added to what is already there: black shows how bright they are, white shows
	// points so weak that they only darken.
	explicit GravityScene(uint32_t background = 0)
	{
		Fill(background);
	}
	void SetField(int cx, int cy, float gx, float gy)
	{
		simulation->gravityFieldX[cy][cx] = gx;
		simulation->gravityFieldY[cy][cx] = gy;
	}
};

TEST(RendererGravityField, PointsRunAgainstTheField)
{
	GravityScene scene;
	// Cell (10, 10) starts at pixel (40, 40). Each of the four points lies half the field further
	// on against its direction, so a field of 10 downwards gives rows 35, 30, 25 and 20; the
	// starting pixel stays untouched.
	scene.SetField(10, 10, 0.0f, 10.0f);
	scene.renderer->DrawGravityField();
	// Alpha (0 + 10) · 20 = 200: white added onto black gives (255 · 200) >> 8.
	test::PixelSet expected = { { 40, 35 }, { 40, 30 }, { 40, 25 }, { 40, 20 } };
	EXPECT_EQ(scene.Changed(0), expected);
	EXPECT_EQ(scene.Pixel(40, 35), PixelRgb(199, 199, 199));
}

TEST(RendererGravityField, PointsOffTheScreenAreDropped)
{
	GravityScene scene;
	// From (80, 4) up by 2.5 a point: y 1.5 and -1.0 round to 2 and 0, -3.5 and -6.0 to -3 and -5.
	scene.SetField(20, 1, 0.0f, 5.0f);
	// From x 608 right by 8: 616 and 624 lie beside the field but on the screen, 632 and 640 beyond it.
	scene.SetField(XCELLS - 1, 10, -16.0f, 0.0f);
	scene.renderer->DrawGravityField();
	// Two points of each line survive. The limit is the edge of the screen and not of the field,
	// so columns 616 and 624 are kept.
	test::PixelSet expected = { { 80, 2 }, { 80, 0 }, { 616, 40 }, { 624, 40 } };
	EXPECT_EQ(scene.Changed(0), expected);
	EXPECT_EQ(scene.Pixel(80, 0), PixelRgb(99, 99, 99));
	EXPECT_EQ(scene.Pixel(616, 40), PixelRgb(255, 255, 255)) << "alpha 320 saturates";
}

TEST(RendererGravityField, WeakFieldsDrawNothing)
{
	// Points of alpha 0 would leave no trace on black, so this test needs white.
	GravityScene scene(0xFFFFFF);
	// Both parts are at 0.001, which is still too weak to draw; 0.002 in one part is enough for
	// the other cell.
	scene.SetField(5, 5, 0.001f, -0.001f);
	scene.SetField(30, 5, 0.0f, 0.002f);
	scene.renderer->DrawGravityField();
	// Alpha 0 still darkens white by one level; the four points of the cell above the threshold fall on one
	// pixel and take it down four levels.
	test::PixelSet expected = { { 120, 20 } };
	EXPECT_EQ(scene.Changed(0xFFFFFF), expected);
	EXPECT_EQ(scene.Pixel(120, 20), 0xFBFBFBu);
}

// Converting a float beyond the range of int, an infinity or a NaN to int is undefined in C++, so
// such positions have to be rejected before they become pixel coordinates.
TEST(RendererGravityField, AbsurdFieldsStayOffTheScreen)
{
	GravityScene scene;
	scene.SetField(5, 5, 1e30f, 0.0f);
	scene.SetField(6, 5, std::numeric_limits<float>::infinity(), 0.0f);
	// The second part is well above the 0.002 that is enough to draw, so it alone does not make
	// this cell count as weak, and the NaN has to be dealt with as a position.
	scene.SetField(7, 5, std::numeric_limits<float>::quiet_NaN(), 1e-2f);
	scene.renderer->DrawGravityField();
	EXPECT_TRUE(scene.Changed(0).empty());
}
}
