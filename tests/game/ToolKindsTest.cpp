// What each kind of tool does to the field, on small fixtures.
#include "GameTestSupport.h"

#include "graphics/PixelBuffer.h"
#include "gui/game/Brush.h"
#include "gui/game/DecorationTool.h"
#include "gui/game/ElementTool.h"
#include "gui/game/WallTool.h"
#include "gui/game/WindTool.h"
#include "simulation/DrawingModes.h"
#include "simulation/WallType.h"

#include <functional>

namespace
{
// Applies element, figure, wall, wind, heat and decoration tools to the fixture's simulation and
// checks the maps and particles they leave. Tools are built directly and called with pixel
// positions, while walls, fans and air are stored per cell of 4 pixels, so pixel 40 is cell 10.
// The shared brush has radius 1 and covers 3 by 3 pixels; tests that need other coverage make
// their own. Several tests repeat a stroke with another drag flag or strength and compare the two
// results.
class ToolKindsTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		brush = std::make_unique<Brush>(ui::Point(1, 1));
	}
	int Walls(int wall) const
	{
		int count = 0;
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				// The whole map is counted, so a wall placed in a wrong cell still shows up in the
				// total.
				count += controller->GetModel()->GetSimulation()->wallMap[y][x] == wall;
			}
		}
		return count;
	}
	std::unique_ptr<Brush> brush;
};

TEST_F(ToolKindsTest, ElementToolsDrawUnderTheBrush)
{
	ElementTool dust(PT_DUST, "DUST", "", 0, 0, 0, "DEFAULT_PT_DUST");
	struct Case
	{
		const char *name;
		std::function<void(Simulation *, Brush *)> draw;
		int particles;
	};
	// The line sweeps the 3 by 3 brush over columns 49 to 53 and rows 49 to 51, giving 5 · 3 = 15.
	// The rectangle ignores the brush and includes both corners, 4 · 2 = 8. A plain click places
	// nothing.
	const Case cases[] = {
		{ "point", [&](Simulation *s, Brush *b) { dust.Draw(s, b, ui::Point(50, 50)); }, 9 },
		{ "line", [&](Simulation *s, Brush *b) { dust.DrawLine(s, b, ui::Point(50, 50), ui::Point(52, 50), false); }, 15 },
		{ "rectangle", [&](Simulation *s, Brush *b) { dust.DrawRect(s, b, ui::Point(50, 50), ui::Point(53, 51)); }, 8 },
		{ "click", [&](Simulation *s, Brush *b) { dust.Click(s, b, ui::Point(50, 50)); }, 0 },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		Sim().ClearSim();
		testCase.draw(&Sim(), brush.get());
		EXPECT_EQ(CountParticles(PT_DUST), testCase.particles);
	}
	Sim().ClearSim();
	// The box with its cleared middle, pixels 44 to 55, forms a closed room around (50, 50). Dust
	// at (100, 100) would mean that the flood got through the wall.
	Sim().CreateWallBox(40, 40, 60, 60, WL_WALL);
	Sim().ClearArea(44, 44, 12, 12);
	dust.DrawFill(&Sim(), brush.get(), ui::Point(50, 50));
	EXPECT_GT(CountParticles(PT_DUST), 0);
	EXPECT_EQ(int(Sim().pmap[100][100] & PMAPMASK), 0);
}

TEST_F(ToolKindsTest, FiguresAppearOnlyOnAClick)
{
	PlopTool figure(PT_STKM, "STKM", "", 0, 0, 0, "DEFAULT_PT_STKM");
	figure.Draw(&Sim(), brush.get(), ui::Point(100, 100));
	figure.DrawLine(&Sim(), brush.get(), ui::Point(100, 100), ui::Point(110, 100), true);
	figure.DrawRect(&Sim(), brush.get(), ui::Point(100, 100), ui::Point(110, 110));
	figure.DrawFill(&Sim(), brush.get(), ui::Point(100, 100));
	EXPECT_EQ(CountParticles(PT_STKM), 0);
	// One click makes one figure, although the brush covers nine pixels.
	figure.Click(&Sim(), brush.get(), ui::Point(100, 100));
	EXPECT_EQ(CountParticles(PT_STKM), 1);
}

TEST_F(ToolKindsTest, WallsActOnCells)
{
	WallTool wall(WL_WALL, "", "", 0, 0, 0, "DEFAULT_WL_WALL");
	EXPECT_TRUE(wall.blocky);
	// Pixels 40 to 47 by 40 to 43 are cells 10 and 11 of row 10, hence two walls.
	wall.DrawRect(&Sim(), brush.get(), ui::Point(40, 40), ui::Point(47, 43));
	EXPECT_EQ(Walls(WL_WALL), 2);

	WallTool streamline(WL_STRM, "", "", 0, 0, 0, "DEFAULT_WL_STRM");
	// Filling with streamlines places none, even on an open field.
	streamline.DrawFill(&Sim(), brush.get(), ui::Point(200, 200));
	EXPECT_EQ(Walls(WL_STRM), 0);
}

TEST_F(ToolKindsTest, AStraightLineFromAFanSetsItsVelocity)
{
	WallTool fan(WL_FAN, "", "", 0, 0, 0, "DEFAULT_WL_FAN");
	// Columns 40 to 51 cover cells 10, 11 and 12 of row 10.
	fan.DrawRect(&Sim(), brush.get(), ui::Point(40, 40), ui::Point(51, 43));
	int fans = Walls(WL_FAN);
	ASSERT_EQ(fans, 3);
	fan.strength = 1.0f;
	// The stroke starts on a fan and is not a drag, so it sets velocity instead of drawing. Its
	// 100 pixels at strength 1 give 0.5, and all three joined fans take it, not just the one under
	// the start point.
	fan.DrawLine(&Sim(), brush.get(), ui::Point(41, 41), ui::Point(141, 41), false);
	EXPECT_EQ(Walls(WL_FAN), fans);
	for (int x = 10; x <= 12; x++)
	{
		EXPECT_FLOAT_EQ(Sim().fanVelocityX[10][x], 0.5f);
		EXPECT_EQ(Sim().fanVelocityY[10][x], 0.0f);
	}
	// While dragging the same stroke draws fans.
	fan.DrawLine(&Sim(), brush.get(), ui::Point(41, 41), ui::Point(141, 41), true);
	EXPECT_GT(Walls(WL_FAN), fans);
}

TEST_F(ToolKindsTest, WindPushesTheAirUnderTheBrush)
{
	WindTool wind(0, "WIND", "", 0, 0, 0, "DEFAULT_UI_WIND");
	// Radius 0 makes the brush a single pixel, so the cell gets exactly one push per stroke.
	Brush dot(ui::Point(0, 0));
	// The push grows with the stroke's length: 100 pixels give 1.0 while dragging. Pixel 100 lies
	// in cell 25.
	wind.DrawLine(&Sim(), &dot, ui::Point(100, 100), ui::Point(200, 100), true);
	float dragged = Sim().velocityXMap[25][25];
	EXPECT_FLOAT_EQ(dragged, 1.0f);
	// The cell is zeroed because pushes add up; the second stroke has to be measured alone.
	// Without dragging it is a fifth as strong.
	Sim().velocityXMap[25][25] = 0;
	wind.DrawLine(&Sim(), &dot, ui::Point(100, 100), ui::Point(200, 100), false);
	EXPECT_FLOAT_EQ(Sim().velocityXMap[25][25], dragged / 5);
	// Partly outside the field: only the pixels inside push, each once.
	Brush wide(ui::Point(2, 0));
	// At x = 0 the brush spans -2 to 2, of which three pixels are inside. Each adds 0.1 for the 10
	// pixel stroke, and all three fall in cell 0.
	wind.DrawLine(&Sim(), &wide, ui::Point(0, 0), ui::Point(10, 0), true);
	EXPECT_FLOAT_EQ(Sim().velocityXMap[0][0], 0.3f);
}

TEST_F(ToolKindsTest, SimulationToolsScaleWithTheirStrength)
{
	int i = Sim().CreatePart(-1, 60, 60, PT_DUST);
	float start = Sim().parts[i].temp;
	Tool heat(TOOL_HEAT, "HEAT", "", 0, 0, 0, "DEFAULT_TOOL_HEAT");
	heat.Draw(&Sim(), brush.get(), ui::Point(60, 60));
	float once = Sim().parts[i].temp - start;
	EXPECT_GT(once, 0.0f);
	heat.strength = 10;
	// The baseline is read again because the first stroke has already warmed the particle.
	float before = Sim().parts[i].temp;
	heat.Draw(&Sim(), brush.get(), ui::Point(60, 60));
	EXPECT_GT(Sim().parts[i].temp - before, once);
	EXPECT_EQ(heat.GetTexture(26, 14), nullptr);
}

TEST_F(ToolKindsTest, DecorationToolsPaintAndDrawTheirIcons)
{
	int i = Sim().CreatePart(-1, 70, 70, PT_DUST);
	DecorationTool set(nullptr, DECO_DRAW, "SET", "", 0, 0, 0, "DEFAULT_DECOR_SET");
	set.Red = 255;
	set.Green = 0;
	set.Blue = 0;
	set.Alpha = 255;
	set.Draw(&Sim(), brush.get(), ui::Point(70, 70));
	EXPECT_EQ(Sim().parts[i].dcolour, 0xFFFF0000u);
	struct IconCase
	{
		// Drawing and clearing share the same corner colour, so the corner cannot tell them apart;
		// the check of the clear mark below does that.
		int mode;
		uint32_t corner;
	};
	// Red 255, alpha 255: (255 · 255) >> 8 is 254.
	const IconCase icons[] = {
		{ DECO_DRAW, 0xFE0000 },
		{ DECO_CLEAR, 0xFE0000 },
		{ DECO_ADD, 0x313131 },
		{ DECO_SMUDGE, 0x00FE00 },
	};
	for (const IconCase &icon : icons)
	{
		SCOPED_TRACE(icon.mode);
		std::unique_ptr<PixelBuffer> buffer = set.GetIcon(icon.mode, 26, 14);
		ASSERT_EQ(buffer->Width(), 26);
		EXPECT_EQ(buffer->Pixels()[0] & 0xFFFFFF, icon.corner);
	}
	// The clear mark: row 3 holds pixels at columns 9, 10, 16 and 17 in the opposite colour of red.
	std::unique_ptr<PixelBuffer> clear = set.GetIcon(DECO_CLEAR, 26, 14);
	// With the rounding down this is 0x7D7E7E: 126 · 255 >> 8 is 125, and 127 · 255 >> 8 is 126.
	uint32_t opposite = uint32_t((126 * 255) >> 8) << 16 | uint32_t((127 * 255) >> 8) << 8 | uint32_t((127 * 255) >> 8);
	for (int column : { 9, 10, 16, 17 })
	{
		EXPECT_EQ(clear->Pixels()[3 * 26 + column] & 0xFFFFFF, opposite);
	}
}
}
