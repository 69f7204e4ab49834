// Drop-down lists: their options, selection by value and by text, where the pop-up opens, choosing an option
// and leaving the pop-up without one.
#include "GuiTestSupport.h"

#include "gui/toolkit/Button.h"
#include "gui/toolkit/DropDown.h"
#include "gui/toolkit/DropDownWindow.h"

namespace
{
// Show places a list in a window, and a click on it opens a pop-up that becomes the top window. A
// second click, after a tick, chooses an option or leaves the pop-up. The tests read the outcome
// from the list's option and from a counter that the action callback raises, so a selection that
// merely stayed the same can be told from one that was made.
class DropDownTest : public EngineTest
{
protected:
	// A list at screen (50, 100), 80 × 16.
	ui::DropDown *Show()
	{
		// The window's (20, 30) and the list's (30, 70) add up to the screen position (50, 100).
		window = new ui::Window(ui::Point(20, 30), ui::Point(300, 300));
		auto *dropDown = new ui::DropDown(ui::Point(30, 70), ui::Point(80, 16));
		dropDown->SetActionCallback([this] { ++chosen; });
		window->AddComponent(dropDown);
		Engine().ShowWindow(window);
		Engine().Tick();
		return dropDown;
	}
	void Click(int x, int y, int button = 1)
	{
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, button);
		Engine().onMouseUp(x, y, button);
	}

	ui::Window *window = nullptr;
	int chosen = 0;
};

TEST_F(DropDownTest, OptionsAreKeptOnceByTextAndValue)
{
	ui::DropDown dropDown(ui::Point(0, 0), ui::Point(80, 16));
	// With nothing selected, the list reports an empty text and the value −1.
	EXPECT_EQ(dropDown.GetOption(), ui::DropDown::Option("", -1));
	dropDown.AddOption({ "On", 0 });
	dropDown.AddOption({ "On", 0 });
	dropDown.AddOption({ "On", 1 });
	// An option counts as a duplicate only if text and value both match, so "On" with 1 is kept.
	EXPECT_EQ(dropDown.GetOptions().size(), 2u);
	dropDown.SetOption(1);
	EXPECT_EQ(dropDown.GetOptionIndex(), 1);
	// An unknown value leaves the selection as it was.
	dropDown.SetOption(7);
	EXPECT_EQ(dropDown.GetOption(), ui::DropDown::Option("On", 1));
	// Selecting by text takes the first match, so the selection jumps back from index 1 to 0.
	dropDown.SetOption(String("On"));
	EXPECT_EQ(dropDown.GetOptionIndex(), 0);
}

TEST_F(DropDownTest, RemovingKeepsTheSameOptionSelected)
{
	ui::DropDown dropDown(ui::Point(0, 0), ui::Point(80, 16));
	for (int i = 0; i < 4; ++i)
	{
		dropDown.AddOption({ String::Build("o", i), i });
	}
	dropDown.AddOption({ "o0", 9 });
	dropDown.SetOption(2);
	dropDown.RemoveOption("o0");
	EXPECT_EQ(dropDown.GetOption(), ui::DropDown::Option("o2", 2));
	// An option in front of the selected one is gone, so its index falls from 2 to 1 while the
	// option stays the same.
	EXPECT_EQ(dropDown.GetOptionIndex(), 1);
	// Removing the selected option itself leaves nothing selected.
	dropDown.RemoveOption("o2");
	EXPECT_EQ(dropDown.GetOption(), ui::DropDown::Option("", -1));
}

TEST_F(DropDownTest, ThePopUpPutsTheSelectedOptionOverTheBox)
{
	ui::DropDown *dropDown = Show();
	for (int i = 0; i < 5; ++i)
	{
		dropDown->AddOption({ String::Build("option ", i), i });
	}
	dropDown->SetOption(2);
	// The right button opens the list too.
	Click(60, 105, 3);
	auto *popUp = dynamic_cast<ui::DropDownWindow *>(Engine().GetTopWindow());
	ASSERT_NE(popUp, nullptr);
	// Options are 16 apart, starting 1 below the top, so option 2 sits at 33 and the pop-up opens
	// at 100 − 33 = 67. It is one pixel wider than the box on each side.
	EXPECT_EQ(popUp->position, ui::Point(49, 67));
	EXPECT_EQ(popUp->size, ui::Point(82, 81));
	ASSERT_EQ(popUp->GetComponentCount(), 5);
	EXPECT_EQ(popUp->position.Y + popUp->GetComponent(2)->position.Y, 100);
	EXPECT_EQ(popUp->GetComponent(0)->style.border, (ui::Border{ 1, 1, 1, 1 }));
	// Options after the first draw no top border; the bottom border of the one above serves as the
	// line between them.
	EXPECT_EQ(popUp->GetComponent(1)->style.border, (ui::Border{ 0, 1, 1, 1 }));
	// Choosing the fourth option.
	Engine().Tick();
	// The fourth option covers rows 116 to 131.
	Click(60, 120);
	EXPECT_EQ(Engine().GetTopWindow(), window);
	EXPECT_EQ(dropDown->GetOption(), ui::DropDown::Option("option 3", 3));
	EXPECT_EQ(chosen, 1);
}

TEST_F(DropDownTest, WithNothingSelectedTheListOpensBelow)
{
	ui::DropDown *dropDown = Show();
	dropDown->AddOption({ "a", 0 });
	Click(60, 105, 2);
	ASSERT_NE(Engine().GetTopWindow(), window);
	// The index is −1 here, so the same sum gives 100 − (1 − 16) = 115, and the first option
	// starts at 116, right under the box.
	EXPECT_EQ(Engine().GetTopWindow()->position, ui::Point(49, 115));
}

TEST_F(DropDownTest, SelectionGoesByText)
{
	ui::DropDown *dropDown = Show();
	dropDown->AddOption({ "Same", 0 });
	dropDown->AddOption({ "Same", 1 });
	dropDown->SetOption(0);
	Click(60, 105);
	Engine().Tick();
	// Row 121 is on the second option. The choice is passed on by its text, and the first "Same"
	// wins, so the value stays 0 although the callback runs.
	Click(60, 121);
	EXPECT_EQ(dropDown->GetOption(), ui::DropDown::Option("Same", 0));
	EXPECT_EQ(chosen, 1);
}

TEST_F(DropDownTest, EscapeOrAPressOutsideLeavesTheSelection)
{
	ui::DropDown *dropDown = Show();
	dropDown->AddOption({ "a", 0 });
	dropDown->AddOption({ "b", 1 });
	dropDown->SetOption(1);
	Click(60, 105);
	Engine().Tick();
	Engine().onKeyPress(27, 0, false, false, false, false);
	EXPECT_EQ(Engine().GetTopWindow(), window);
	Click(60, 105);
	Engine().Tick();
	// The point is outside both the pop-up and the window beneath it.
	Click(400, 400);
	EXPECT_EQ(Engine().GetTopWindow(), window);
	EXPECT_EQ(dropDown->GetOption(), ui::DropDown::Option("b", 1));
	// Neither way of leaving runs the callback.
	EXPECT_EQ(chosen, 0);
}

TEST_F(DropDownTest, ANewListDrawsItsBoxWithoutText)
{
	Show();
	Engine().Draw();
	auto pixel = [this](int x, int y) { return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF; };
	EXPECT_EQ(pixel(50, 100), 0xC8C8C8u);
	// The bottom right corner of the box: 50 + 80 − 1 and 100 + 16 − 1.
	EXPECT_EQ(pixel(129, 115), 0xC8C8C8u);
	bool empty = true;
	// Scans the inside, two pixels in from the edges, for anything that is not black.
	for (int x = 52; x < 128; ++x)
	{
		for (int y = 102; y < 114; ++y)
		{
			empty = empty && pixel(x, y) == 0;
		}
	}
	EXPECT_TRUE(empty);
}
}
