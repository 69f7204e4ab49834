// The debug overlays' pixels, the line snapping they share with the view, and the particle stepper's passes and log.
#include "GameTestSupport.h"

#include "debug/DebugLines.h"
#include "debug/DebugParts.h"
#include "debug/ElementPopulationDebug.h"
#include "debug/ParticleDebug.h"
#include "graphics/Pixel.h"

#include <cmath>

class GameViewTestAccess
{
public:
	static void SetLine(GameView &view, int mode, bool mouseDown, ui::Point start, bool snap)
	{
		view.drawMode = mode;
		view.isMouseDown = mouseDown;
		view.drawPoint1 = start;
		view.drawSnap = snap;
	}
};

namespace
{
constexpr int KEY_F = 102;
constexpr uint32_t GUIDE_GREEN = 0x00FF78;

class DebugOverlaysTest : public ControllerTest
{
protected:
	uint32_t PixelAt(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	int EnabledRank(int type)
	{
		int rank = 0;
		for (int other = 0; other < type; other++)
		{
			rank += Sim().elements[other].Enabled ? 1 : 0;
		}
		return rank;
	}
	String NewestLog()
	{
		return Model().GetLog().empty() ? String() : Model().GetLog().front();
	}
	void FillCanvas(uint32_t colour)
	{
		std::fill(canvas->Pixels(), canvas->Pixels() + WINDOWW * WINDOWH, colour);
	}
};

TEST(LineSnapping, EndsSnapToTheNearestOfEightDirections)
{
	struct Case
	{
		ui::Point start, end, line, rectangle;
	};
	const Case cases[] = {
		{ { 0, 0 }, { 10, 2 }, { 10, 0 }, { 6, 6 } },
		{ { 0, 0 }, { 2, 10 }, { 0, 10 }, { 6, 6 } },
		{ { 0, 0 }, { 10, 8 }, { 9, 9 }, { 9, 9 } },
		{ { 0, 0 }, { 10, -8 }, { 9, -9 }, { 9, -9 } },
		{ { 5, 5 }, { 5, 5 }, { 5, 5 }, { 5, 5 } },
		{ { 0, 0 }, { -7, -3 }, { -5, -5 }, { -5, -5 } },
		{ { 100, 50 }, { 91, 59 }, { 91, 59 }, { 91, 59 } },
		// Halving truncates toward zero: dx = -7, |dx / 2| = 3 is not more than |dy| = 3.
		{ { 20, 20 }, { 13, 17 }, { 15, 15 }, { 15, 15 } },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(GameView::LineSnapCoords(c.start, c.end), c.line) << c.end.X << "," << c.end.Y;
		EXPECT_EQ(GameView::RectSnapCoords(c.start, c.end), c.rectangle) << c.end.X << "," << c.end.Y;
	}
}

TEST_F(DebugOverlaysTest, NothingIsDrawnOrConsumedWithoutTheirFlags)
{
	Sim().CreatePart(-1, 10, 10, PT_DUST);
	canvas->Clear();
	controller->debugFlags = 0;
	controller->AfterDraw();
	for (int slot = 0; slot < XRES * 2; slot++)
	{
		ASSERT_EQ(PixelAt(slot % XRES, slot / XRES), 0u);
	}
	EXPECT_TRUE(controller->OverlaysKeyPress(KEY_F, 9, false, false, false));
	EXPECT_FALSE(Model().GetPaused());
}

TEST_F(DebugOverlaysTest, SlotMapLightsUsedSlotsAndCrossesTheHighest)
{
	struct Case
	{
		int highest;
		int crossX, crossY;
	};
	const Case cases[] = { { 611, 611, 0 }, { 612, 0, 1 }, { -1, 0, 0 }, { MAX_PARTICLES, 0, 0 }, { 1175, 563, 1 } };
	DebugParts overlay(1, &Sim());
	for (const Case &c : cases)
	{
		Sim().lastParticleIndex = c.highest;
		canvas->Clear();
		overlay.Draw();
		EXPECT_EQ(PixelAt(c.crossX, 300), GUIDE_GREEN) << c.highest;
		EXPECT_EQ(PixelAt(300, c.crossY), GUIDE_GREEN) << c.highest;
		EXPECT_EQ(PixelAt(300, c.crossY + 2), 0u) << c.highest;
	}

	// A used slot gains white at alpha 180, a free one black; the cross's centre gains red.
	Sim().lastParticleIndex = 1175;
	Sim().parts[1300].type = PT_DUST;
	canvas->Clear();
	overlay.Draw();
	EXPECT_EQ(PixelAt(1300 % XRES, 1300 / XRES), AddedPixel(0, 255, 255, 255, 180));
	EXPECT_EQ(PixelAt(1301 % XRES, 1301 / XRES), 0u);
	EXPECT_GT(PixelRed(PixelAt(563, 1)), 0);
	EXPECT_GT(PixelRed(PixelAt(564, 1)), 0);
	EXPECT_GT(PixelRed(PixelAt(563, 2)), 0);

	// The label's box is as wide as the example's text plus five.
	FillCanvas(0xC8C8C8);
	overlay.Draw();
	int boxRight = 7 + Canvas::TextWidth(String("1175/235008 (0.50%)")) + 4;
	EXPECT_LT(PixelRed(PixelAt(boxRight, 370)), 100);
	EXPECT_GT(PixelRed(PixelAt(boxRight + 1, 370)), 150);
}

TEST_F(DebugOverlaysTest, PopulationBarsFollowASlowAverage)
{
	ElementPopulationDebug overlay(2, &Sim());
	for (int &count : Sim().elementCount)
	{
		count = 0;
	}
	int x = 10 + EnabledRank(PT_DUST);
	uint32_t dust = Sim().elements[PT_DUST].Colour & 0xFFFFFF;
	canvas->Clear();
	overlay.Draw();
	EXPECT_EQ(overlay.GetMaxAverage(), 255.0f);
	EXPECT_EQ(PixelAt(x, 376), dust);
	EXPECT_EQ(PixelAt(x, 377), dust);
	EXPECT_NE(PixelAt(x, 374), dust);

	// 255 particles at the scale of 255: a bar of 254 with a white cap above it.
	Sim().elementCount[PT_DUST] = 255;
	canvas->Clear();
	overlay.Draw();
	EXPECT_EQ(PixelAt(x, 374), dust);
	EXPECT_EQ(PixelAt(x, 120), dust);
	EXPECT_NE(PixelAt(x, 119), dust);
	EXPECT_GT(PixelRed(PixelAt(x, 118)), 150);
	EXPECT_GT(PixelRed(PixelAt(x, 117)), 150);

	// Off the scale: three dots, then the bar from 118.
	Sim().elementCount[PT_DUST] = 100000;
	canvas->Clear();
	overlay.Draw();
	float average = 255.0f * 0.985f + 100000.0f * 0.015f;
	EXPECT_FLOAT_EQ(overlay.GetMaxAverage(), average);
	for (int y : { 111, 113, 115, 118, 200, 374 })
	{
		EXPECT_EQ(PixelAt(x, y), dust) << y;
	}
	EXPECT_NE(PixelAt(x, 116), dust);
	EXPECT_NE(PixelAt(x, 117), dust);

	Sim().elementCount[PT_DUST] = 0;
	overlay.Draw();
	EXPECT_FLOAT_EQ(overlay.GetMaxAverage(), average - (average - 255.0f) * 0.015f);
}

TEST_F(DebugOverlaysTest, LineGuidesOnlyWhileALineIsDrawn)
{
	DebugLines overlay(4, controller->GetView(), controller.get());
	GameView &view = *controller->GetView();
	view.SetMousePosition({ 200, 150 });
	struct Case
	{
		int mode;
		bool mouseDown;
	};
	for (Case c : { Case{ 0, true }, Case{ 2, true }, Case{ 3, true }, Case{ 1, false } })
	{
		GameViewTestAccess::SetLine(view, c.mode, c.mouseDown, { 100, 100 }, false);
		canvas->Clear();
		overlay.Draw();
		EXPECT_EQ(PixelAt(50, 100), 0u) << c.mode;
		EXPECT_EQ(PixelAt(200, 20), 0u) << c.mode;
	}
	GameViewTestAccess::SetLine(view, 1, true, { 100, 100 }, false);
	canvas->Clear();
	overlay.Draw();
	for (ui::Point guide : { ui::Point(50, 100), ui::Point(100, 20), ui::Point(20, 150), ui::Point(200, 20) })
	{
		EXPECT_NEAR(PixelRed(PixelAt(guide.X, guide.Y)), 120, 2) << guide.X << "," << guide.Y;
	}
	// Snapped, the end lies level with the start: no guide through y 110.
	view.SetMousePosition({ 200, 110 });
	GameViewTestAccess::SetLine(view, 1, true, { 100, 100 }, true);
	canvas->Clear();
	overlay.Draw();
	EXPECT_EQ(PixelAt(20, 110), 0u);
	EXPECT_NEAR(PixelRed(PixelAt(200, 20)), 120, 2);
}

TEST_F(DebugOverlaysTest, PlainFAsksForOneFrameOrFinishesThePartialOne)
{
	controller->debugFlags = 8;
	EXPECT_FALSE(controller->OverlaysKeyPress(KEY_F, 9, false, false, false));
	EXPECT_TRUE(Model().GetPaused());
	EXPECT_EQ(Sim().framerender, 1);
	Sim().framerender = 0;
	// Ctrl+F pauses and goes on to the game; other keys are left alone.
	EXPECT_TRUE(controller->OverlaysKeyPress(KEY_F, 9, false, true, false));
	EXPECT_EQ(Sim().framerender, 0);
	EXPECT_TRUE(controller->OverlaysKeyPress('g', 10, false, false, false));

	Sim().CreatePart(-1, 10, 10, PT_DUST);
	Sim().CreatePart(-1, 20, 10, PT_DUST);
	Sim().debugNextParticle = 1;
	EXPECT_FALSE(controller->OverlaysKeyPress(KEY_F, 9, false, false, false));
	EXPECT_EQ(Sim().debugNextParticle, 0);
	EXPECT_EQ(Sim().framerender, 0);
	EXPECT_EQ(NewestLog(), String("Updated particles from #1 to end, updated sim"));
}

TEST_F(DebugOverlaysTest, ShiftFStepsToTheParticleUnderTheMouse)
{
	controller->debugFlags = 8;
	for (int x = 10; x < 15; x++)
	{
		Sim().CreatePart(-1, x, 300, PT_DMND);
	}
	Sim().particleOrderDirty = 0;
	controller->GetView()->SetMousePosition({ 12, 300 });
	int index = int(Sim().pmap[300][12] >> PMAPBITS);
	EXPECT_FALSE(controller->OverlaysKeyPress(KEY_F, 9, true, false, false));
	EXPECT_EQ(NewestLog(), String::Build("Updated particles #0 through #", index));
	EXPECT_EQ(Sim().debugNextParticle, index + 1);

	// The particle lies below the resume index now: the rest of the list is run.
	EXPECT_FALSE(controller->OverlaysKeyPress(KEY_F, 9, true, false, false));
	EXPECT_EQ(NewestLog(), String::Build("Updated particles from #", index + 1, " to end, updated sim"));
	EXPECT_EQ(Sim().debugNextParticle, 0);
}

TEST_F(DebugOverlaysTest, AltFRunsPassesUntilTheListChanges)
{
	controller->debugFlags = 8;
	for (int x = 10; x < 15; x++)
	{
		Sim().CreatePart(-1, x, 300, PT_DMND);
	}
	// A running frame counts the particles; the stepper does nothing on a field it counted empty.
	controller->Update();
	Sim().particleOrderDirty = 0;
	// Nothing changes: the passes reach the end of the list.
	EXPECT_FALSE(controller->OverlaysKeyPress(KEY_F, 9, false, false, true));
	EXPECT_EQ(NewestLog(), String("End of particles reached, updated sim"));
	EXPECT_EQ(Sim().debugNextParticle, 0);

	// A spark at the end of its life turns back into its metal, a change of type, which stops the passes just
	// after it.
	int leaving = Sim().CreatePart(-1, 30, 300, PT_METL);
	Sim().ChangePartType(leaving, 30, 300, PT_SPRK);
	Sim().parts[leaving].ctype = PT_METL;
	Sim().parts[leaving].life = 0;
	Sim().particleOrderDirty = 0;
	size_t lines = Model().GetLog().size();
	EXPECT_FALSE(controller->OverlaysKeyPress(KEY_F, 9, false, false, true));
	EXPECT_EQ(Model().GetLog().size(), lines);
	EXPECT_EQ(Sim().debugNextParticle, leaving + 1);
	EXPECT_EQ(Sim().parts[leaving].type, PT_METL);
}

TEST_F(DebugOverlaysTest, PausedSteppingFrameRunsTheStepperOnce)
{
	Sim().CreatePart(-1, 10, 300, PT_DMND);
	Model().SetPaused(true);
	controller->Update();
	EXPECT_EQ(Model().GetLog().size(), 0u);
	Model().SetDebugStepping(true);
	controller->Update();
	EXPECT_EQ(NewestLog(), String("End of particles reached, updated sim"));
}
}
