// Buttons and context menus: the "..." cut, the click rules for both buttons, toggling, disabled buttons, the
// border sides, copying buttons, and where menus open and what their items report.
#include "GuiTestSupport.h"

#include "gui/toolkit/Button.h"
#include "gui/toolkit/CopyTextButton.h"
#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/Label.h"

namespace
{
// The fixture opens a window through Show, then Move, Press and Release feed mouse events to the
// engine, and the callbacks turn what the button makes of them into entries in the inherited log.
// Tests therefore compare the order of callbacks and clear the log between scenarios. The pointer
// stays where the last event left it, so one scenario decides whether the next one begins with an
// "enter".
class ButtonTest : public EngineTest
{
protected:
	// A window at (0, 0) with one button at (10, 10), 60 × 20, whose callbacks log.
	ui::Button *Show()
	{
		window = new ui::Window(ui::Point(0, 0), ui::Point(300, 200));
		auto *button = new ui::Button(ui::Point(10, 10), ui::Point(60, 20), "Go", "tip");
		button->SetActionCallback({ [this] { log.push_back("action"); }, [this] { log.push_back("alt"); },
			[this] { log.push_back("enter"); } });
		window->AddComponent(button);
		Engine().ShowWindow(window);
		// The tick comes after showing the window and before the first input; tests that build
		// their own window keep the same order.
		Engine().Tick();
		return button;
	}
	void Move(int x, int y)
	{
		Engine().onMouseMove(x, y);
	}
	void Press(int x, int y, int button)
	{
		// The pointer moves first, so "enter" is logged ahead of anything the press itself causes.
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, button);
	}
	void Release(int x, int y, int button)
	{
		Engine().onMouseMove(x, y);
		Engine().onMouseUp(x, y, button);
	}
	uint32_t Pixel(int x, int y) const
	{
		// Pixels lie row by row with WINDOWW to a row. The mask drops the top byte, so expected
		// values are plain 24-bit colours.
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}

	ui::Window *window = nullptr;
};

TEST_F(ButtonTest, TextWiderThanTheRoomIsCutWithDots)
{
	// Ten glyphs of 5 pixels measure 49.
	ui::Button fits(ui::Point(0, 0), ui::Point(49, 16), "aaaaaaaaaa", "");
	// A text exactly as wide as the button still fits; one pixel less, as in the next button,
	// brings the dots.
	EXPECT_EQ(fits.GetDisplayText(), "aaaaaaaaaa");
	ui::Button cut(ui::Point(0, 0), ui::Point(48, 16), "aaaaaaaaaa", "");
	// Cut at 48 − 22 = 26: five glyphs lie left of it.
	EXPECT_EQ(cut.GetDisplayText(), "aaaaa...");
	// Only the display text is shortened; the full text stays available.
	EXPECT_EQ(cut.GetText(), "aaaaaaaaaa");
	// An icon takes 22 from the room and cuts 16 pixels earlier.
	ui::Button withIcon(ui::Point(0, 0), ui::Point(71, 16), "aaaaaaaaaa", "");
	// 71 − 22 leaves 49, just enough for the whole text.
	withIcon.SetIcon(IconOpen);
	EXPECT_EQ(withIcon.GetDisplayText(), "aaaaaaaaaa");
	withIcon.size.X = 70;
	// Writing the size field lays nothing out, so SetIcon is called again to cut the text for the
	// new width. 70 − 22 leaves 48, too little, and the cut falls at 70 − 22 − 16 = 32: six glyphs
	// end at 30.
	withIcon.SetIcon(IconOpen);
	EXPECT_EQ(withIcon.GetDisplayText(), "aaaaaa...");
}

TEST_F(ButtonTest, AClickCompletesOnlyWithPressAndReleaseOnTheButton)
{
	Show();
	Press(20, 15, 1);
	Release(20, 15, 1);
	EXPECT_EQ(log, (EventLog{ "enter", "action" }));
	log.clear();
	Press(20, 15, 1);
	// Leaving the button drops a left press, so coming back and releasing runs no action. The
	// single "enter" comes from the return, as the pointer was already inside when the press
	// began.
	Move(100, 100);
	Move(20, 15);
	Release(20, 15, 1);
	EXPECT_EQ(log, (EventLog{ "enter" }));
	log.clear();
	// A right press survives the same detour and still ends in "alt".
	Press(20, 15, 3);
	Move(100, 100);
	Move(20, 15);
	Release(20, 15, 3);
	EXPECT_EQ(log, (EventLog{ "enter", "alt" }));
	log.clear();
	// The middle button triggers nothing, and neither does a left press released outside. The
	// pointer was already on the button, so not even "enter" is logged.
	Press(20, 15, 2);
	Release(20, 15, 2);
	Press(20, 15, 1);
	Release(100, 100, 1);
	EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, AToggleFlipsBeforeItsActionRuns)
{
	ui::Button *button = Show();
	button->SetTogglable(true);
	// It starts false, so it can only become true if the callback ran and found the state already
	// flipped.
	bool seen = false;
	// This replaces all three callbacks. The alt and enter ones are now empty, and the pointer may
	// still enter the button.
	button->SetActionCallback({ [&] { seen = button->GetToggleState(); }, nullptr, nullptr });
	Press(20, 15, 1);
	Release(20, 15, 1);
	EXPECT_TRUE(seen);
	EXPECT_TRUE(button->GetToggleState());
	// Making a button togglable again also resets its state to off.
	button->SetTogglable(true);
	EXPECT_FALSE(button->GetToggleState());
}

TEST_F(ButtonTest, ADisabledButtonIgnoresEverything)
{
	ui::Button *button = Show();
	button->enabled = false;
	Press(20, 15, 1);
	Release(20, 15, 1);
	// Direct calls bypass the mouse, so a disabled button has to refuse them as well as clicks.
	// The empty log also shows that "enter" is withheld.
	button->DoAction();
	button->DoAltAction();
	EXPECT_TRUE(log.empty());
	EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, ColoursFollowTheState)
{
	ui::Button *button = Show();
	Engine().Draw();
	// (40, 12) is in the fill near the top edge, and (10, 10) is the corner of the border.
	EXPECT_EQ(Pixel(40, 12), 0u);
	EXPECT_EQ(Pixel(10, 10), 0xC8C8C8u);
	// SetTogglable must come before SetToggleState, because it switches the state off. A button
	// toggled on is then drawn with the pressed background.
	button->SetTogglable(true);
	button->SetToggleState(true);
	Engine().Draw();
	// The packed number is compared, so a white that came out one step lower in each channel
	// passes too.
	EXPECT_GE(Pixel(40, 12), 0xFEFEFEu);
	button->enabled = false;
	Engine().Draw();
	EXPECT_EQ(Pixel(40, 12), 0x0A0A0Au);
	EXPECT_EQ(Pixel(10, 10), 0x646464u);
}

TEST_F(ButtonTest, BorderSidesAreDrawnOneByOne)
{
	ui::Button *button = Show();
	// The sides are given as top, right, bottom, left, so only the top is missing. The probes sit
	// mid-side, away from the corners: the bottom row is 10 + 20 − 1 = 29 and the right column 10
	// + 60 − 1 = 69.
	button->style.border = ui::Border{ 0, 1, 1, 1 };
	Engine().Draw();
	EXPECT_EQ(Pixel(40, 10), 0u);
	EXPECT_EQ(Pixel(40, 29), 0xC8C8C8u);
	EXPECT_EQ(Pixel(10, 20), 0xC8C8C8u);
	EXPECT_EQ(Pixel(69, 20), 0xC8C8C8u);
}

TEST_F(ButtonTest, ACopyButtonCopiesOnAnyPress)
{
	window = new ui::Window(ui::Point(0, 0), ui::Point(300, 200));
	auto *label = new ui::Label(ui::Point(0, 50), ui::Point(100, 16), "hint");
	auto *button = new ui::CopyTextButton(ui::Point(10, 10), ui::Point(60, 20), "12345", label);
	window->AddComponent(label);
	window->AddComponent(button);
	Engine().ShowWindow(window);
	Engine().Tick();
	// The middle button, which a plain button ignores, is enough to copy here.
	Press(20, 15, 2);
	EXPECT_EQ(ui::ClipboardPull(), "12345");
	EXPECT_EQ(label->GetText(), "Copied!");
	EXPECT_EQ(label->textColour, ui::Colour(230, 230, 230, 255));
	EXPECT_EQ(button->style.textNormal, ui::Colour(180, 230, 180, 255));
	// Leaving the button dims the label, which the button was handed in its constructor.
	Move(200, 150);
	EXPECT_EQ(label->textColour, ui::Colour(150, 150, 150, 255));
}

// Each test starts with a window of 629 × 424 holding one owner, and a menu built for that owner
// but not yet shown. Items are added first and Show then turns them into buttons. Whether the menu
// is open is read from which window is on top.
class ContextMenuTest : public EngineTest
{
protected:
	void SetUp() override
	{
		EngineTest::SetUp();
		owner = new Probe("owner", log, ui::Point(0, 0), ui::Point(10, 10));
		window = new ui::Window(ui::Point(0, 0), ui::Point(629, 424));
		window->AddComponent(owner);
		Engine().ShowWindow(window);
		menu = std::make_unique<ui::ContextMenu>(owner);
	}
	void TearDown() override
	{
		// The fixture owns the menu, so it is destroyed here, before the base class tears down.
		menu.reset();
		EngineTest::TearDown();
	}
	void AddItems(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			menu->AddItem(ui::ContextMenuItem{ i, String::Build("item ", i), true });
		}
	}

	ui::Window *window = nullptr;
	Probe *owner = nullptr;
	std::unique_ptr<ui::ContextMenu> menu;
};

TEST_F(ContextMenuTest, StacksItsButtonsWithOverlappingBorders)
{
	AddItems(3);
	menu->Show(ui::Point(20, 30));
	// The buttons are 16 high but start 15 apart, so neighbours share a border row: 1 + 2 × 15 +
	// 16 = 47.
	EXPECT_EQ(menu->size, ui::Point(100, 47));
	ASSERT_EQ(menu->GetComponentCount(), 3);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(menu->GetComponent(i)->position, ui::Point(1, 1 + 15 * i));
		EXPECT_EQ(menu->GetComponent(i)->size, ui::Point(98, 16));
	}
	EXPECT_EQ(Engine().GetTopWindow(), menu.get());
}

// One menu of a given length, the point it is asked to open at, and the position it should really
// get.
struct PlacementCase
{
	int items;
	ui::Point shownAt;
	ui::Point expected;
};

TEST_F(ContextMenuTest, StaysOnTheScreen)
{
	// A menu that would cross the right or bottom edge is moved back by its own size: 600 + 100
	// passes 629, giving 500, and 400 + 47 passes 424, giving 353. Ending exactly on the edge is
	// allowed, as 529 + 100 = 629. Forty items are far taller than the screen, so the position
	// stops at 0.
	const PlacementCase cases[] = {
		{ 3, ui::Point(600, 10), ui::Point(500, 10) },
		{ 3, ui::Point(529, 10), ui::Point(529, 10) },
		{ 3, ui::Point(10, 400), ui::Point(10, 353) },
		{ 40, ui::Point(10, 20), ui::Point(10, 0) },
	};
	for (const PlacementCase &c : cases)
	{
		// A new menu for each case keeps the items from adding up.
		menu = std::make_unique<ui::ContextMenu>(owner);
		AddItems(c.items);
		menu->Show(c.shownAt);
		EXPECT_EQ(menu->position, c.expected) << c.shownAt.X << "," << c.shownAt.Y;
	}
}

TEST_F(ContextMenuTest, ChoosingAnItemClosesTheMenuAndTellsTheOwner)
{
	menu->AddItem(ui::ContextMenuItem{ 7, "Open", true });
	// The id is shared with the first item on purpose, to show which of the two SetItem changes.
	menu->AddItem(ui::ContextMenuItem{ 7, "Again", true });
	menu->AddItem(ui::ContextMenuItem{ 9, "Off", false });
	menu->Show(ui::Point(100, 100));
	Engine().Tick();
	log.clear();
	auto click = [this](int x, int y) {
		Engine().onMouseMove(x, y);
		Engine().onMouseDown(x, y, 1);
		Engine().onMouseUp(x, y, 1);
	};
	// The third button covers rows 131 to 146. It is disabled, so the click leaves the menu open.
	click(150, 140);
	EXPECT_EQ(Engine().GetTopWindow(), menu.get());
	click(150, 120);
	EXPECT_EQ(Engine().GetTopWindow(), window);
	menu->SetItem(7, "Renamed");
	menu->RemoveItem(9);
	// Showing the menu again builds its buttons from the current items, so two remain. SetItem
	// renamed only the first item with id 7.
	menu->Show(ui::Point(100, 100));
	ASSERT_EQ(menu->GetComponentCount(), 2);
	EXPECT_EQ(static_cast<ui::Button *>(menu->GetComponent(0))->GetText(), "Renamed");
	EXPECT_EQ(static_cast<ui::Button *>(menu->GetComponent(1))->GetText(), "Again");
}

TEST_F(ContextMenuTest, APressOutsideOrOnItsEdgeClosesIt)
{
	AddItems(2);
	menu->Show(ui::Point(100, 100));
	Engine().Tick();
	// Column 100 belongs to the menu, but its buttons begin at 101, so this press hits the edge
	// and no item.
	Engine().onMouseDown(100, 110, 1);
	EXPECT_EQ(Engine().GetTopWindow(), window);
	menu->Show(ui::Point(100, 100));
	Engine().Tick();
	Engine().onMouseDown(300, 300, 1);
	EXPECT_EQ(Engine().GetTopWindow(), window);
}

// A component that records the menu items it is told of.
class MenuOwner : public ui::Component
{
public:
	MenuOwner() : ui::Component(ui::Point(0, 0), ui::Point(10, 10))
	{
	}
	void OnContextMenuAction(int item) override
	{
		chosen.push_back(item);
	}
	std::vector<int> chosen;
};

TEST_F(ContextMenuTest, TheChosenIdReachesTheOwner)
{
	auto *target = new MenuOwner;
	window->AddComponent(target);
	// The component holds the menu that reports back to it.
	target->menu = std::make_unique<ui::ContextMenu>(target);
	target->menu->AddItem(ui::ContextMenuItem{ 4, "Four", true });
	target->menu->AddItem(ui::ContextMenuItem{ 4, "Four too", true });
	// The first row lies on the first item and the second on the next one, so each is chosen once.
	// Both carry id 4, and the owner is told only the id.
	for (int y : { 105, 120 })
	{
		target->menu->Show(ui::Point(100, 100));
		Engine().Tick();
		Engine().onMouseMove(150, y);
		Engine().onMouseDown(150, y, 1);
		Engine().onMouseUp(150, y, 1);
	}
	EXPECT_EQ(target->chosen, (std::vector<int>{ 4, 4 }));
}
}
