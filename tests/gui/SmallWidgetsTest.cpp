// Check boxes, sliders, progress bars and spinners: flipping on the press, slider values and drags, the bar's
// fill, sweep and text colour, and the spinner's turning.
#include "GuiTestSupport.h"

#include "gui/toolkit/Checkbox.h"
#include "gui/toolkit/ProgressBar.h"
#include "gui/toolkit/Slider.h"
#include "gui/toolkit/Spinner.h"

namespace
{
class SmallWidgetsTest : public EngineTest
{
protected:
	template<class Widget>
	Widget *Show(Widget *widget)
	{
		// Each call replaces the window field, so a test that shows several widgets must close and
		// delete the current window first.
		window = new ui::Window(ui::Point(0, 0), ui::Point(629, 424));
		window->AddComponent(widget);
		Engine().ShowWindow(window);
		// This tick counts for widgets that animate; the sweep test below includes it in its sum.
		Engine().Tick();
		return widget;
	}
	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	bool IsWhite(int x, int y) const
	{
		uint32_t pixel = Pixel(x, y);
		// Each channel may be one step short of 255.
		return (pixel >> 16) >= 254 && (pixel >> 8 & 0xFF) >= 254 && (pixel & 0xFF) >= 254;
	}
	bool IsBar(int x, int y) const
	{
		uint32_t pixel = Pixel(x, y);
		// Recognises the bar's fill by red and green alone; blue is not looked at.
		return (pixel >> 16) >= 254 && (pixel >> 8 & 0xFF) >= 215 && (pixel >> 8 & 0xFF) <= 216;
	}

	ui::Window *window = nullptr;
};

TEST_F(SmallWidgetsTest, ACheckBoxFlipsOnThePressWithAnyButton)
{
	auto *box = Show(new ui::Checkbox(ui::Point(10, 10), ui::Point(100, 16), "Option", ""));
	std::vector<bool> seen;
	box->SetActionCallback([&] { seen.push_back(box->ticked); });
	// Three presses come without a release between them, and each one flips the box.
	for (int button : { 1, 2, 3 })
	{
		Engine().onMouseMove(15, 15);
		Engine().onMouseDown(15, 15, button);
	}
	EXPECT_EQ(seen, (std::vector<bool>{ true, false, true }));
	// Writing the field directly does not run the callback, and the release that follows does not
	// flip the box either.
	box->ticked = false;
	EXPECT_EQ(seen.size(), 3u);
	Engine().onMouseUp(15, 15, 1);
	EXPECT_FALSE(box->ticked);
}

TEST_F(SmallWidgetsTest, ACheckBoxWithAnIconShowsItInsteadOfTheText)
{
	auto *box = Show(new ui::Checkbox(ui::Point(10, 10), ui::Point(100, 16), "Option", ""));
	box->ticked = true;
	Engine().Draw();
	// The tick mark is 6 × 6 at (5, 5); the text starts at (18, 4).
	EXPECT_TRUE(IsWhite(15, 15));
	EXPECT_EQ(Pixel(13, 13), 0u);
	bool textDrawn = false;
	for (int x = 28; x < 60; ++x)
	{
		textDrawn = textDrawn || Pixel(x, 18) != 0 || Pixel(x, 17) != 0;
	}
	EXPECT_TRUE(textDrawn);
	box->SetIcon(IconOpen);
	// Drawing does not erase the last frame, so the old text would still be found without this.
	canvas->Clear();
	Engine().Draw();
	bool textGone = true;
	for (int x = 45; x < 90; ++x)
	{
		textGone = textGone && Pixel(x, 18) == 0 && Pixel(x, 17) == 0;
	}
	EXPECT_TRUE(textGone);
}

TEST_F(SmallWidgetsTest, SliderValuesFollowTheTrack)
{
	ui::Slider slider(ui::Point(0, 0), ui::Point(100, 16), 10);
	struct Case
	{
		int x;
		int expected;
	};
	// (x − 3) ÷ 94 of 10 steps: 0 up to x = 3, 10 from x = 97.
	const Case cases[] = { { -20, 0 }, { 3, 0 }, { 50, 5 }, { 96, 9 }, { 97, 10 }, { 400, 10 } };
	for (const Case &c : cases)
	{
		slider.OnMouseClick(c.x, 5, 1);
		// Ends the drag, so that each case starts with a fresh press.
		slider.OnMouseUp(c.x, 5, 1);
		EXPECT_EQ(slider.GetValue(), c.expected) << c.x;
	}
}

TEST_F(SmallWidgetsTest, ADragFollowsTheMouseOutsideUntilTheRelease)
{
	auto *slider = Show(new ui::Slider(ui::Point(100, 10), ui::Point(100, 16), 10));
	int changes = 0;
	slider->SetActionCallback([&] { ++changes; });
	Engine().onMouseMove(150, 15);
	Engine().onMouseDown(150, 15, 1);
	EXPECT_EQ(slider->GetValue(), 5);
	// 151 is x 51 on the slider: 48 ÷ 94 × 10 = 5.1, still 5. The callback stays silent, which is
	// why only three changes are counted: to 5, to 10 and to 0.
	Engine().onMouseMove(151, 300);
	EXPECT_EQ(slider->GetValue(), 5);
	Engine().onMouseMove(400, 300);
	EXPECT_EQ(slider->GetValue(), 10);
	Engine().onMouseMove(20, 15);
	EXPECT_EQ(slider->GetValue(), 0);
	EXPECT_EQ(changes, 3);
	Engine().onMouseUp(20, 15, 1);
	Engine().onMouseMove(150, 15);
	EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(SmallWidgetsTest, SliderStepsAndValuesAreClamped)
{
	ui::Slider slider(ui::Point(0, 0), ui::Point(100, 16), 10);
	slider.SetValue(12);
	EXPECT_EQ(slider.GetValue(), 10);
	slider.SetSteps(4);
	// Fewer steps pull the value down with them, from 10 to 4. A negative number of steps counts
	// as 0.
	EXPECT_EQ(slider.GetValue(), 4);
	slider.SetSteps(-3);
	EXPECT_EQ(slider.GetSteps(), 0);
	EXPECT_EQ(slider.GetValue(), 0);
}

TEST_F(SmallWidgetsTest, ASliderOfNoStepsHasItsHandleAtTheLeftEnd)
{
	// With no steps there is nothing to divide the value by, so the handle's place needs a rule of
	// its own.
	auto *slider = Show(new ui::Slider(ui::Point(100, 10), ui::Point(100, 16), 0));
	slider->SetValue(5);
	Engine().Draw();
	// The handle is the 4-pixel box from x + 1, outlined in (200, 200, 200).
	EXPECT_EQ(Pixel(101, 20), 0xC8C8C8u);
	EXPECT_EQ(Pixel(104, 20), 0xC8C8C8u);
	EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(SmallWidgetsTest, ProgressAbove100IsStoredAs100)
{
	ui::ProgressBar bar(ui::Point(0, 0), ui::Point(104, 16), 250, "");
	EXPECT_EQ(bar.GetProgress(), 100);
	bar.SetProgress(150);
	EXPECT_EQ(bar.GetProgress(), 100);
	// Only the upper end is clamped, because a negative value selects the moving sweep, as the -1
	// further down does.
	bar.SetProgress(-5);
	EXPECT_EQ(bar.GetProgress(), -5);
}

TEST_F(SmallWidgetsTest, TheStatusTurnsBlackOverHalfAFill)
{
	struct Case
	{
		int progress;
		// Of the 100 inner columns: in single precision 49 × 0.01 lies just below 0.49.
		int fill;
	};
	// The inner columns start at x 12, so a fill of 48 covers 12 to 59 and column 60 is the first
	// empty one. At 49 percent the product falls just under 49 and is cut to 48.
	for (Case c : { Case{ 49, 48 }, Case{ 50, 50 }, Case{ 100, 100 } })
	{
		int progress = c.progress;
		canvas->Clear();
		auto *bar = Show(new ui::ProgressBar(ui::Point(10, 10), ui::Point(104, 16), progress, "xxxxxxxx"));
		Engine().Draw();
		// Row 12 lies above the text.
		EXPECT_TRUE(IsBar(12, 12)) << progress;
		EXPECT_TRUE(IsBar(11 + c.fill, 12)) << progress;
		// At 100 percent the next column, 112, lies outside the inner area and says nothing about
		// the fill.
		if (progress < 100)
		{
			EXPECT_FALSE(IsBar(12 + c.fill, 12)) << progress;
		}
		bool white = false;
		bool black = false;
		// The text spans x 42 to 80; black counts only over the fill, which the text does not all cover.
		for (int x = 40; x < 90; ++x)
		{
			for (int y = 14; y < 22; ++y)
			{
				white = white || IsWhite(x, y);
				black = black || (x < 12 + c.fill && Pixel(x, y) == 0);
			}
		}
		EXPECT_EQ(white, progress == 49) << progress;
		EXPECT_EQ(black, progress > 49) << progress;
		// The engine must let go of the window before it is deleted.
		Engine().CloseWindow();
		delete window;
		EXPECT_NE(bar, nullptr);
	}
}

TEST_F(SmallWidgetsTest, TheSweepWrapsInTwoPartsOfForty)
{
	auto *bar = Show(new ui::ProgressBar(ui::Point(10, 10), ui::Point(104, 16), -1, ""));
	// 89 more ticks put the sweep at 90: the block starts 90 columns in and wraps after 11.
	for (int i = 1; i < 90; ++i)
	{
		bar->Tick(1);
	}
	Engine().Draw();
	int total = 0;
	for (int x = 10; x < 114; ++x)
	{
		total += IsBar(x, 15);
	}
	EXPECT_EQ(total, 40);
	EXPECT_TRUE(IsBar(12, 15));
	EXPECT_TRUE(IsBar(111, 15));
	EXPECT_TRUE(IsBar(102, 15));
	EXPECT_FALSE(IsBar(101, 15));
}

TEST_F(SmallWidgetsTest, TheSpinnerTurnsAQuarterRadianEveryFourthTick)
{
	ui::Spinner spinner(ui::Point(0, 0), ui::Point(20, 20));
	for (int i = 0; i < 3; ++i)
	{
		spinner.Tick(1);
	}
	EXPECT_EQ(spinner.GetAngle(), 0);
	spinner.Tick(1);
	EXPECT_FLOAT_EQ(spinner.GetAngle(), 0.25f);
	// Eight more ticks make twelve in all, three turns of 0.25.
	for (int i = 0; i < 8; ++i)
	{
		spinner.Tick(1);
	}
	EXPECT_FLOAT_EQ(spinner.GetAngle(), 0.75f);
}
}
