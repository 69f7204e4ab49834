// Panels and scroll panels: clipping into the panel's rectangle, events through the view offset, wheel inertia,
// clamping, the thumb's drag and paging.
#include "GuiTestSupport.h"

#include "gui/toolkit/ScrollPanel.h"

namespace
{
// Fills its rectangle white.
class Block : public ui::Component
{
public:
	Block(ui::Point position, ui::Point size) : ui::Component(position, size)
	{
	}
	void Draw(const ui::Point &screenPosition) override
	{
		Component::Draw(screenPosition);
		GetCanvas()->FillRect(screenPosition.X, screenPosition.Y, size.X, size.Y, 255, 255, 255, 255);
		++draws;
	}
	// Stays 0 if the panel skips the child altogether, which the pixels alone could not show.
	int draws = 0;
};

// A window at (0, 0) with a scroll panel at (10, 10), 100 × 100, showing content 400 high.
class ScrollPanelTest : public EngineTest
{
protected:
	void SetUp() override
	{
		EngineTest::SetUp();
		window = new ui::Window(ui::Point(0, 0), ui::Point(629, 424));
		panel = new ui::ScrollPanel(ui::Point(10, 10), ui::Point(100, 100));
		window->AddComponent(panel);
		// With 400 of content in a view of 100, the offset can run from 0 to 300.
		panel->innerSize = ui::Point(100, 400);
		Engine().ShowWindow(window);
		Engine().Tick();
	}
	uint32_t Pixel(int x, int y) const
	{
		// Drops the top byte, so colours compare as 0xRRGGBB.
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	void Ticks(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			Engine().Tick();
		}
	}

	ui::Window *window = nullptr;
	ui::ScrollPanel *panel = nullptr;
};

TEST_F(ScrollPanelTest, ChildrenAreClippedToThePanel)
{
	// After scrolling by 20 this block starts at screen (70, 50) and would reach to 149 and 129,
	// but the panel ends at 109 both ways. The other block ends up at panel y -20 to -11, wholly
	// out of view.
	auto *partly = new Block(ui::Point(60, 60), ui::Point(80, 80));
	auto *above = new Block(ui::Point(0, 0), ui::Point(10, 10));
	panel->AddChild(partly);
	panel->AddChild(above);
	EXPECT_EQ(partly->GetParentWindow(), window);
	EXPECT_EQ(partly->GetParentPanel(), panel);
	// Children belong to the panel and are not counted by the window, though they still report it
	// as their parent window.
	EXPECT_EQ(window->GetComponentCount(), 1);
	panel->SetScrollPosition(20);
	Engine().Tick();
	Engine().Draw();
	EXPECT_GE(Pixel(75, 55), 0xFEFEFEu);
	EXPECT_GE(Pixel(109, 109), 0xFEFEFEu);
	EXPECT_EQ(Pixel(111, 100), 0u);
	EXPECT_EQ(Pixel(100, 111), 0u);
	EXPECT_EQ(above->draws, 0);
	EXPECT_EQ(partly->GetScreenPos(), ui::Point(70, 50));
}

TEST_F(ScrollPanelTest, EventsReachTheChildDrawnUnderTheMouse)
{
	auto *probe = new Probe("P", log, ui::Point(0, 60), ui::Point(20, 20));
	panel->AddChild(probe);
	panel->SetScrollPosition(50);
	Engine().Tick();
	log.clear();
	// Screen (15, 30) is panel (5, 20), content (5, 70): the probe's (5, 10).
	Engine().onMouseMove(15, 30);
	Engine().onMouseDown(15, 30, 1);
	Engine().onMouseUp(15, 30, 1);
	Engine().onMouseWheel(15, 30, 1);
	// Click, Unclick and both wheel events carry the probe's own coordinates. Down and Up carry
	// the position (15, 30) in the window, which lies at the screen's origin.
	EXPECT_EQ(log, (EventLog{ "P.MovedInside(5,10,15,30)", "P.Enter(5,10)", "P.Click(5,10,1)", "P.Down(15,30,1)",
		"P.Unclick(5,10,1)", "P.Up(15,30,1)", "P.WheelInside(5,10,1)", "P.Wheel(5,10,1)" }));
	EXPECT_EQ(window->GetFocusedComponent(), probe);
	log.clear();
	Engine().onKeyPress('x', 27, false, false, false, false);
	EXPECT_EQ(log, (EventLog{ "P.KeyPress(120)" }));
}

TEST_F(ScrollPanelTest, TheWheelScrollsWithInertia)
{
	panel->SetScrollPosition(100);
	Engine().Tick();
	Engine().onMouseMove(50, 50);
	Engine().onMouseWheel(50, 50, -1);
	// Each notch adds 2 to the speed, and a negative notch scrolls down.
	EXPECT_FLOAT_EQ(panel->GetVelocity(), 2);
	Engine().onMouseWheel(50, 50, -1);
	EXPECT_FLOAT_EQ(panel->GetVelocity(), 4);
	Engine().Tick();
	// A tick first moves by the full speed, 100 + 4 = 104, and then slows it: 4 × 0.98 = 3.92.
	EXPECT_FLOAT_EQ(panel->GetOffset(), 104);
	EXPECT_EQ(panel->viewportPosition.Y, -104);
	EXPECT_FLOAT_EQ(panel->GetVelocity(), 3.92f);
	// The speed decays by 2 % a tick and stops below half a pixel a tick.
	Ticks(200);
	// From 4 the speed falls below 0.5 after about 103 ticks, having covered some 175 pixels. The
	// panel rests near 275, short of 300, so the limit is 0: neither end is reached.
	EXPECT_EQ(panel->GetVelocity(), 0);
	EXPECT_EQ(panel->GetScrollLimit(), 0);
}

TEST_F(ScrollPanelTest, ScrollingStopsAtBothEnds)
{
	panel->SetScrollPosition(1000);
	Engine().Tick();
	// The request for 1000 is cut to 400 − 100 = 300. The scroll limit reads 1 at the bottom and
	// -1 at the top.
	EXPECT_EQ(panel->viewportPosition.Y, -300);
	EXPECT_EQ(panel->GetScrollLimit(), 1);
	Engine().onMouseMove(50, 50);
	// At 2 per notch this asks for 800 pixels upwards where only 300 remain. Reaching the end must
	// also clear the speed.
	Engine().onMouseWheel(50, 50, 400);
	Engine().Tick();
	EXPECT_EQ(panel->viewportPosition.Y, 0);
	EXPECT_EQ(panel->GetVelocity(), 0);
	EXPECT_EQ(panel->GetScrollLimit(), -1);
}

TEST_F(ScrollPanelTest, ShortContentCannotScroll)
{
	panel->innerSize = ui::Point(100, 60);
	Engine().onMouseMove(50, 50);
	Engine().onMouseWheel(50, 50, -3);
	Ticks(10);
	// 60 − 100 would be negative; the largest offset is held at 0, and the panel then counts as
	// being at its top.
	EXPECT_EQ(panel->GetMaxOffset(), 0);
	EXPECT_EQ(panel->viewportPosition.Y, 0);
	EXPECT_EQ(panel->GetScrollLimit(), -1);
	Engine().Draw();
	EXPECT_EQ(Pixel(108, 50), 0u);
	// The thumb's height is a ratio with the content height as divisor, so a height of 0 has to be
	// handled too.
	panel->innerSize = ui::Point(100, 0);
	Ticks(2);
	Engine().Draw();
	EXPECT_EQ(panel->viewportPosition.Y, 0);
}

TEST_F(ScrollPanelTest, TheBarGrowsInWhileTheMouseIsInside)
{
	Engine().onMouseMove(50, 50);
	Ticks(10);
	// At its full width of 6 the bar covers screen columns 104 to 109. Outside the panel it loses
	// one pixel a tick, so 3 are left after three ticks.
	EXPECT_EQ(panel->GetScrollBarWidth(), 6);
	Engine().Draw();
	// The thumb is 100 / 400 × 100 = 25 high at the top of the bar.
	EXPECT_GE(Pixel(104, 10), 0xFEFEFEu);
	EXPECT_GE(Pixel(109, 35), 0xFEFEFEu);
	EXPECT_LT(Pixel(109, 36), 0xFEFEFEu);
	Engine().onMouseMove(300, 300);
	Ticks(3);
	EXPECT_EQ(panel->GetScrollBarWidth(), 3);
}

TEST_F(ScrollPanelTest, DraggingTheThumbAndLeavingToTheLeftReturns)
{
	Engine().onMouseMove(50, 50);
	// The bar needs these ticks to grow; before that there is no thumb at x 107 to take hold of.
	Ticks(10);
	// Panel (97, 10) lies on the thumb.
	Engine().onMouseMove(107, 20);
	Engine().onMouseDown(107, 20, 1);
	Engine().onMouseMove(107, 40);
	// 20 pixels of the bar are 20 / 100 × 400 = 80 of content.
	EXPECT_EQ(panel->viewportPosition.Y, -80);
	// Screen x 5 is left of the panel, which starts at 10. The view goes back to the offset it had
	// when the drag began.
	Engine().onMouseMove(5, 40);
	EXPECT_EQ(panel->viewportPosition.Y, 0);
	Engine().onMouseUp(5, 40, 1);
	Engine().onMouseMove(107, 60);
	EXPECT_EQ(panel->viewportPosition.Y, 0);
}

TEST_F(ScrollPanelTest, APressBelowTheThumbPagesDown)
{
	Engine().onMouseMove(50, 50);
	Ticks(10);
	// Through the bar column and back onto the empty panel without a release, then a press at panel y 80.
	Engine().onMouseMove(107, 50);
	Engine().onMouseMove(50, 90);
	Engine().onMouseDown(50, 90, 1);
	// The offset becomes 2.5, while the viewport holds whole pixels and shows -2.
	Engine().Tick();
	// Each tick pages by a tenth of the thumb's 25 pixels.
	EXPECT_EQ(panel->viewportPosition.Y, -2);
	Ticks(200);
	// The thumb travels 100 − 25 = 75 pixels while the offset runs to 300. Paging ends once the
	// thumb covers the pressed y of 80, that is, once its top is past 55 and the offset past 220.
	float thumbTop = panel->GetOffset() / 300 * 75;
	EXPECT_LE(thumbTop, 80);
	EXPECT_GT(thumbTop + 25, 80);
	Engine().onMouseUp(50, 90, 1);
	int rested = panel->viewportPosition.Y;
	Ticks(5);
	EXPECT_EQ(panel->viewportPosition.Y, rested);
}

TEST_F(ScrollPanelTest, APressOnAChildInTheBarColumnGoesToTheChild)
{
	// The probe covers screen x 90 to 109, the bar's columns included. Had the bar taken the
	// press, the move down by 40 would have scrolled by 160.
	auto *probe = new Probe("P", log, ui::Point(80, 0), ui::Point(20, 50));
	panel->AddChild(probe);
	Engine().onMouseMove(50, 50);
	Ticks(10);
	Engine().onMouseMove(107, 20);
	log.clear();
	Engine().onMouseDown(107, 20, 1);
	Engine().onMouseMove(107, 60);
	EXPECT_EQ(panel->viewportPosition.Y, 0);
	EXPECT_EQ(log.front(), "P.Click(17,10,1)");
	Engine().Tick();
	EXPECT_EQ(panel->viewportPosition.Y, 0);
}

TEST_F(ScrollPanelTest, RemovedChildrenAreTheCallersAndLoseTheFocus)
{
	auto *probe = new Probe("P", log, ui::Point(0, 0), ui::Point(20, 20));
	panel->AddChild(probe);
	window->SetFocusedComponent(probe);
	panel->RemoveChild(probe);
	EXPECT_EQ(panel->GetChildCount(), 0);
	EXPECT_EQ(window->GetFocusedComponent(), nullptr);
	panel->AddChild(new Probe("Q", log, ui::Point(0, 0), ui::Point(20, 20)));
	panel->RemoveChild(0, true);
	// Without the flag, RemoveChild leaves the child to the caller, hence the delete below; with
	// it, the panel deletes the child. The log is read before that delete can add to it.
	EXPECT_EQ(log.back(), "Q.deleted()");
	delete probe;
}
}
