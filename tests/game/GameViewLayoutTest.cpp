// The game view's buttons: where the fixed ones sit, how the menu column, the tool strip, the quick options, the
// colour row and the notifications are rebuilt from the model, and what the save and sign-in buttons show.
#include "GameTestSupport.h"
#include "GameViewScreenTestAccess.h"

#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/Menu.h"
#include "gui/game/Notification.h"
#include "gui/game/QuickOption.h"
#include "gui/game/Tool.h"

namespace
{
using Access = GameViewScreenTestAccess;
// Button numbers as the engine's mouse events take them. They are not slot numbers: a LEFT click
// on a tool fills slot 0 and a RIGHT click slot 1.
constexpr int LEFT = 1;
constexpr int RIGHT = 3;

// A notification that counts its clicks.
class CountingNotification : public Notification
{
public:
	// Keeps a reference to the caller's counter, so that variable must outlive the notification.
	// Several notifications may share one counter.
	CountingNotification(String message, int &clicks) : Notification(std::move(message)), clicks(clicks)
	{
	}
	void Action() override
	{
		clicks++;
	}

private:
	int &clicks;
};

// Gives the tests a ticked view, searches by tooltip, clicks sent through the engine, and
// ready-made model states for a user, an online save and a local file.
class GameViewLayoutTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		// Input reaches a window once it has been ticked.
		ui::Engine::Instance().Tick();
	}
	GameView &View()
	{
		return *controller->GetView();
	}
	// Looks only at components now in the view, so a button that exists but has been taken out is
	// not found. The tip must match exactly, the first match wins, and the result is null if there
	// is none.
	ui::Button *FindByTip(const String &tip)
	{
		for (int index = 0; index < View().GetComponentCount(); index++)
		{
			// Components of other types give null here and are skipped.
			auto *button = dynamic_cast<ui::Button *>(View().GetComponent(index));
			if (button && button->toolTip == tip)
			{
				return button;
			}
		}
		return nullptr;
	}
	// A rebuild of a button list halts the window's walk over its components until the next tick.
	static void Click(ui::Point at, int button)
	{
		ui::Engine &engine = ui::Engine::Instance();
		engine.Tick();
		// The move comes before the press so that the component is hovered first. Press and
		// release share one point, which makes it a full click.
		engine.onMouseMove(at.X, at.Y);
		engine.onMouseDown(at.X, at.Y, button);
		engine.onMouseUp(at.X, at.Y, button);
	}
	// Aims two pixels inside the top left corner. The component's position is used as a screen
	// position, with no window offset added.
	static void ClickOn(const ui::Component &component, int button)
	{
		Click(ui::Point(component.position.X + 2, component.position.Y + 2), button);
	}
	void SignIn()
	{
		// The name matters: a save whose author is "maker" counts as this user's own.
		Model().SetUser(User(7, "maker"));
	}
	// The author decides whether the save belongs to the signed-in user, and vote is 1, 0 or -1
	// for up, none or down. The name and the two tags are fixed, so tests can compare the button
	// texts with "Bridge" and "steel tall".
	void OpenOnlineSave(int id, int vote, ByteString author)
	{
		SaveInfo save(id, 0, 0, 0, 0, std::move(author), "Bridge");
		save.SetVote(vote);
		save.SetTags({ "steel", "tall" });
		Model().SetSave(&save, false);
	}
	void OpenLocalFile()
	{
		SaveFile file("Saves/pond.qzs");
		// The save button shows this display name, not the path.
		file.SetDisplayName("pond");
		Model().SetSaveFile(&file, false);
	}
};

TEST_F(GameViewLayoutTest, FixedButtonsSitInTheBottomRowAndTheColumn)
{
	struct Case
	{
		const char *tip;
		int x, y, width, height;
	};
	// Neighbours are mostly one pixel apart: the first ends at 1 + 17 = 18 and the next starts at
	// 19. The vote buttons instead share a column, since 188 + 39 = 227 while the second starts at
	// 226. The save button fills the gap from 37 to 187 and is checked after the loop.
	const Case cases[] = {
		{ "Find & open a simulation. Hold Ctrl to load offline saves.", 1, 408, 17, 15 },
		{ "Reload the simulation", 19, 408, 17, 15 },
		{ "Like this save", 188, 408, 39, 15 },
		{ "Dislike this save", 226, 408, 15, 15 },
		{ "Add simulation tags", 242, 408, 227, 15 },
		{ "Erase everything", 470, 408, 17, 15 },
		{ "Sign into simulation server", 488, 408, 92, 15 },
		{ "Simulation options", 581, 408, 15, 15 },
		{ "Renderer options", 597, 408, 15, 15 },
		{ "Pause/Resume the simulation", 613, 408, 15, 15 },
		{ "Search for elements", 613, 392, 15, 15 },
	};
	for (const Case &c : cases)
	{
		// The tip is the key of each row, so a changed tip shows up as a missing button.
		ui::Button *button = FindByTip(String::Build(c.tip));
		ASSERT_NE(button, nullptr) << c.tip;
		EXPECT_EQ(button->position, ui::Point(c.x, c.y)) << c.tip;
		EXPECT_EQ(button->size, ui::Point(c.width, c.height)) << c.tip;
	}
	EXPECT_EQ(Access::SaveButton(View()).position, ui::Point(37, 408));
	EXPECT_EQ(Access::SaveButton(View()).size, ui::Point(150, 15));
	EXPECT_EQ(Access::SaveButton(View()).GetText(), String("[untitled simulation]"));
	// The tool strip's scroll has already placed the bar.
	EXPECT_EQ(Access::Button(View(), 5).position.Y, 405);
	EXPECT_EQ(Access::Button(View(), 5).size.Y, 2);
	// The colour pick button waits outside the window until the colour row is shown.
	EXPECT_EQ(FindByTip("Pick Colour"), nullptr);
	// Its place is already set although the view does not hold it, so it has to be reached through
	// the accessor.
	EXPECT_EQ(Access::Button(View(), 6).position, ui::Point(298, 385));
}

TEST_F(GameViewLayoutTest, MenusStackUpFromTheBottomAndHiddenOnesLeaveNoGap)
{
	// Gives the row of a menu's button, or -1 if the menu has none. The buttons are looked up on
	// each call because a rebuild replaces the list.
	auto menuY = [&](int menu) {
		for (MenuButton *button : Access::MenuButtons(View()))
		{
			if (button->menuID == menu)
			{
				return button->position.Y;
			}
		}
		return -1;
	};
	// Makes all sections visible first, so the count of 16 does not depend on which ones start
	// hidden. The change reaches the buttons only through BuildMenus.
	for (MenuSection &section : Sim().menuSections)
	{
		section.visible = 1;
	}
	Model().BuildMenus();
	ASSERT_EQ(Access::MenuButtons(View()).size(), 16u);
	EXPECT_EQ(menuY(15), 376);
	// Each menu sits 16 pixels above the next one, so menu 0 is at 376 - 16 * 15 = 136.
	EXPECT_EQ(menuY(0), 136);
	EXPECT_TRUE(Access::MenuButtons(View()).back()->position.X == 613);

	Sim().menuSections[5].visible = 0;
	Model().BuildMenus();
	EXPECT_EQ(Access::MenuButtons(View()).size(), 15u);
	EXPECT_EQ(menuY(5), -1);
	// Nine menus, 7 to 15, lie below menu 6, which keeps its place at 232. Menu 4 has ten below it
	// now that 5 is gone, so it moves down to 216, and menu 0 moves from 136 to 152.
	EXPECT_EQ(menuY(6), 376 - 16 * 9);
	EXPECT_EQ(menuY(4), 376 - 16 * 10);
	EXPECT_EQ(menuY(0), 152);
	for (MenuButton *button : Access::MenuButtons(View()))
	{
		// Exactly the active menu's button is toggled on, and menu 15 alone asks for a click.
		EXPECT_EQ(button->GetToggleState(), button->menuID == Model().GetActiveMenu()) << button->menuID;
		EXPECT_EQ(button->needsClick, button->menuID == 15);
	}
}

TEST_F(GameViewLayoutTest, TheFavouritesTipHintsAtCtrlShiftOnlyWhileTheListIsEmpty)
{
	const String hint = " (Use ctrl+shift+click to toggle the favorite status of an element)";
	// Searches anew after each BuildMenus. An empty string means that the menu has no button.
	auto favouritesTip = [&] {
		for (MenuButton *button : Access::MenuButtons(View()))
		{
			if (button->menuID == GameModel::MENU_FAVORITES)
			{
				return button->toolTip;
			}
		}
		return String();
	};
	// The list is a singleton shared by the tests in the process, so an entry left by another test
	// must stop this one early.
	ASSERT_FALSE(FavoriteList::Instance().AnyFavorites());
	// A hidden menu would have no button and so no tip to compare.
	Sim().menuSections[GameModel::MENU_FAVORITES].visible = 1;
	Model().BuildMenus();
	String description = Model().GetMenuList()[GameModel::MENU_FAVORITES]->GetDescription();
	EXPECT_EQ(favouritesTip(), description + hint);
	FavoriteList::Instance().AddFavorite("DEFAULT_PT_DUST");
	Model().BuildMenus();
	EXPECT_EQ(favouritesTip(), description);
	// Leaves the shared list empty again for the tests that follow.
	FavoriteList::Instance().RemoveFavorite("DEFAULT_PT_DUST");
}

TEST_F(GameViewLayoutTest, TheToolStripIsRightAlignedWhenItFitsAndFollowsTheMouseWhenNot)
{
	struct Case
	{
		int tools, mouseX;
		int barX, barWidth, firstX;
	};
	// Eight buttons at a pitch of 31 fit, so the first sits at 573 wherever the mouse is. Forty do
	// not fit, and the mouse scrolls them: at the left edge the first is at 1219, which puts the
	// last at 1219 - 31 * 39 = 10, and at the right edge the first is back at 573.
	const Case cases[] = {
		{ 8, 300, 1, 611, 573 },
		{ 40, 0, 0, 285, 1219 },
		{ 40, 306, 163, 285, 894 },
		{ 40, 610, 325, 285, 573 },
	};
	for (const Case &c : cases)
	{
		Access::FillToolStrip(View(), c.tools);
		// The scroll works from the stored mouse position, so it has to be set first. The height
		// of 100 is well above the strip, leaving only the horizontal place to matter.
		View().SetMousePosition(ui::Point(c.mouseX, 100));
		View().UpdateToolButtonScroll();
		const std::vector<ToolButton *> &tools = Access::ToolButtons(View());
		EXPECT_EQ(Access::Button(View(), 5).position.X, c.barX) << c.tools << " at " << c.mouseX;
		EXPECT_EQ(Access::Button(View(), 5).size.X, c.barWidth) << c.tools << " at " << c.mouseX;
		for (int k = 0; k < c.tools; k++)
		{
			int x = c.firstX - 31 * k;
			ASSERT_EQ(tools[k]->position.X, x) << c.tools << " at " << c.mouseX;
			// A button shows only if x + 29 lies between 0 and 609. With the mouse at 306, button
			// 10 is at 584 and ends at 613, so it is hidden, while 11, at 553, is the first one
			// shown.
			EXPECT_EQ(tools[k]->visible, x + 29 >= 0 && x + 29 <= 609) << k;
		}
	}
	// Over the strip, the button under the mouse is entered and the others left.
	Access::FillToolStrip(View(), 8);
	// The first two buttons start at 573 and 542, so 550 falls on the second and 580 on the first.
	View().SetMousePosition(ui::Point(550, 390));
	View().UpdateToolButtonScroll();
	EXPECT_TRUE(Access::ToolButtons(View())[1]->IsMouseInside());
	EXPECT_FALSE(Access::ToolButtons(View())[0]->IsMouseInside());
	View().SetMousePosition(ui::Point(580, 390));
	View().UpdateToolButtonScroll();
	EXPECT_TRUE(Access::ToolButtons(View())[0]->IsMouseInside());
	EXPECT_FALSE(Access::ToolButtons(View())[1]->IsMouseInside());
}

TEST_F(GameViewLayoutTest, ToolButtonsShowTheirSlotsAndAClickChoosesTheSlotsTool)
{
	const std::vector<ToolButton *> &tools = Access::ToolButtons(View());
	ASSERT_GE(tools.size(), 3u);
	for (ToolButton *button : tools)
	{
		int expected = -1;
		// Counting down lets the lowest slot win when a tool sits in several: a tool in slots 0
		// and 2 expects 0. A tool in no slot keeps -1.
		for (int slot = 3; slot >= 0; slot--)
		{
			expected = Model().GetActiveTool(slot) == button->tool ? slot : expected;
		}
		EXPECT_EQ(button->GetSelectionState(), expected) << button->GetToolIdentifier();
		EXPECT_EQ(button->style.backgroundNormal,
			ui::Colour(button->tool->colRed, button->tool->colGreen, button->tool->colBlue, 255));
	}
	ToolButton *third = tools[2];
	Tool *tool = third->tool;
	ClickOn(*third, RIGHT);
	EXPECT_EQ(Model().GetActiveTool(1), tool);
	// The strip is not rebuilt by a new slot: the same button now shows the right button's mark.
	EXPECT_EQ(tools[2]->GetSelectionState(), 1);
	ClickOn(*tools[2], LEFT);
	EXPECT_EQ(Model().GetActiveTool(0), tool);
	// The tool is now in slots 0 and 1 at once, and the button shows the lower one.
	EXPECT_EQ(tools[2]->GetSelectionState(), 0);
}

TEST_F(GameViewLayoutTest, CtrlShiftClicksEditTheFavouritesInsteadOfChoosingATool)
{
	Tool *leftBefore = Model().GetActiveTool(0);
	ToolButton *button = Access::ToolButtons(View())[3];
	// Copied before the clicks, so the checks do not depend on the button still being there.
	ByteString identifier = button->GetToolIdentifier();
	Access::SetModifiers(View(), true, true, false);
	// The button is fetched from the strip again for each click, not kept across a change of the
	// favourites.
	ClickOn(*Access::ToolButtons(View())[3], LEFT);
	EXPECT_TRUE(FavoriteList::Instance().IsFavorite(identifier));
	// The right button removes what the left one added, which also leaves the shared list as it
	// was.
	ClickOn(*Access::ToolButtons(View())[3], RIGHT);
	EXPECT_FALSE(FavoriteList::Instance().IsFavorite(identifier));
	EXPECT_EQ(Model().GetActiveTool(0), leftBefore);
}

TEST_F(GameViewLayoutTest, HoveringAMenuChoosesItForTheNextMoveButTheDecorationMenuNeedsAClick)
{
	MenuButton *decoration = nullptr;
	MenuButton *other = nullptr;
	// Finds the decoration button by its id; other ends up as the last of the remaining buttons,
	// whichever menu that is.
	for (MenuButton *button : Access::MenuButtons(View()))
	{
		(button->menuID == GameModel::MENU_DECORATION ? decoration : other) = button;
	}
	ASSERT_NE(decoration, nullptr);
	ASSERT_NE(other, nullptr);
	// The button takes the mouse before the view's own move handler, which opens the menu at once.
	int otherMenu = other->menuID;
	ui::Engine::Instance().onMouseMove(other->position.X + 3, other->position.Y + 3);
	EXPECT_EQ(Model().GetActiveMenu(), otherMenu);
	// -1 means that no menu is left waiting, so the hover was used up by this same move.
	EXPECT_EQ(Access::DelayedMenu(View()), -1);
	// Opening a menu rebuilds the buttons, so the window needs a tick before it passes on the next
	// move.
	ui::Engine::Instance().Tick();
	ui::Engine::Instance().onMouseMove(decoration->position.X + 3, decoration->position.Y + 3);
	EXPECT_EQ(Model().GetActiveMenu(), otherMenu);
	ClickOn(*decoration, LEFT);
	EXPECT_EQ(Model().GetActiveMenu(), GameModel::MENU_DECORATION);
}

TEST_F(GameViewLayoutTest, QuickOptionButtonsFollowTheirOptions)
{
	std::vector<QuickOption *> options = Model().GetQuickOptions();
	ASSERT_FALSE(options.empty());
	for (int k = 0; k < int(options.size()); k++)
	{
		ui::Button *button = FindByTip(options[k]->GetDescription());
		ASSERT_NE(button, nullptr) << k;
		// One button every 16 pixels from the top: option 0 at 1, option 1 at 17, option 2 at 33.
		EXPECT_EQ(button->position, ui::Point(613, 1 + 16 * k));
		EXPECT_EQ(button->GetText(), options[k]->GetIcon());
		EXPECT_EQ(button->GetToggleState(), options[k]->GetToggle());
	}
	ui::Button *first = FindByTip(options[0]->GetDescription());
	bool before = options[0]->GetToggle();
	ClickOn(*first, LEFT);
	// Compared with the state before the click, so the test works whichever way the option starts.
	EXPECT_NE(options[0]->GetToggle(), before);
	EXPECT_EQ(first->GetToggleState(), options[0]->GetToggle());
}

TEST_F(GameViewLayoutTest, TheColourRowShowsOnlyWithTheColourSelector)
{
	// The row's buttons exist all the time and are only added to or taken out of the window, so
	// having a parent tells whether they are shown.
	auto inWindow = [](ui::Component *component) { return component->GetParentWindow() != nullptr; };
	ASSERT_FALSE(Access::ColourPresets(View()).empty());
	EXPECT_FALSE(inWindow(&Access::Button(View(), 6)));
	Model().SetColourSelectorVisibility(true);
	EXPECT_TRUE(inWindow(&Access::Button(View(), 6)));
	for (int k = 0; k < int(Access::ColourPresets(View()).size()); k++)
	{
		ToolButton *preset = Access::ColourPresets(View())[k];
		EXPECT_TRUE(inWindow(preset));
		// The same pitch of 31 as in the tool strip, but running from the left: 5, 36, 67.
		EXPECT_EQ(preset->position, ui::Point(5 + 31 * k, 385));
		EXPECT_EQ(preset->GetSelectionState(), -1);
	}
	// Taken before the click, so that the model and the pick button are compared with the colour
	// that was offered.
	ui::Colour presetColour = Access::ColourPresets(View())[1]->style.backgroundNormal;
	ClickOn(*Access::ColourPresets(View())[1], LEFT);
	EXPECT_EQ(Model().GetActiveColourPreset(), 1);
	// The active preset is marked with 0, like a tool in the first slot, and the others with -1.
	EXPECT_EQ(Access::ColourPresets(View())[1]->GetSelectionState(), 0);
	EXPECT_EQ(Access::ColourPresets(View())[0]->GetSelectionState(), -1);
	EXPECT_EQ(Model().GetColourSelectorColour(), presetColour);
	EXPECT_EQ(Access::Button(View(), 6).style.backgroundNormal, presetColour);
	Model().SetColourSelectorVisibility(false);
	EXPECT_FALSE(inWindow(&Access::Button(View(), 6)));
	EXPECT_FALSE(inWindow(Access::ColourPresets(View())[0]));
}

TEST_F(GameViewLayoutTest, NotificationsStackUpWithAMessageAndACloseButton)
{
	int clicks = 0;
	// Both notifications add to the same counter.
	auto *first = new CountingNotification("Update ready", clicks);
	Model().AddNotification(first);
	Model().AddNotification(new CountingNotification("A new save", clicks));
	const std::vector<ui::Button *> &buttons = Access::NotificationButtons(View());
	// Two buttons for each notification, the message and then its close button, so indices 0 and 1
	// belong to the first and 2 and 3 to the second.
	ASSERT_EQ(buttons.size(), 4u);
	int width = Canvas::TextWidth("Update ready") + 8;
	// The message button is as wide as its text plus 8 and ends at 590, two pixels before the
	// close button at 592. The second notification stands 17 pixels higher, at 344.
	EXPECT_EQ(buttons[0]->position, ui::Point(590 - width, 361));
	EXPECT_EQ(buttons[0]->size, ui::Point(width, 15));
	EXPECT_EQ(buttons[1]->position, ui::Point(592, 361));
	EXPECT_EQ(buttons[3]->position, ui::Point(592, 344));
	EXPECT_EQ(buttons[1]->style.textNormal, ui::Colour(255, 216, 32, 255));
	EXPECT_EQ(buttons[1]->style.borderHover, ui::Colour(255, 175, 0, 255));
	ClickOn(*buttons[0], LEFT);
	EXPECT_EQ(clicks, 1);
	ClickOn(*Access::NotificationButtons(View())[1], LEFT);
	// Closing removes just that notification, and the one above drops into its place at 361.
	ASSERT_EQ(Model().GetNotifications().size(), 1u);
	EXPECT_EQ(Model().GetNotifications()[0]->Message, String("A new save"));
	EXPECT_EQ(Access::NotificationButtons(View())[0]->position.Y, 361);
}

TEST_F(GameViewLayoutTest, ThePauseButtonPausesAndFollowsThePause)
{
	ui::Button &pause = Access::Button(View(), 7);
	ClickOn(pause, LEFT);
	EXPECT_TRUE(Model().GetPaused());
	EXPECT_TRUE(pause.GetToggleState());
	// Set through the controller and not by a click, to show that the button follows the model
	// whoever changes it.
	controller->SetPaused(false);
	EXPECT_FALSE(pause.GetToggleState());
}

TEST_F(GameViewLayoutTest, SignInNamesTheUserAndSplitsTheButton)
{
	// The same button is kept and updated on signing in, so this reference serves both halves of
	// the test.
	SplitButton &login = Access::LoginButton(View());
	EXPECT_EQ(login.GetText(), String("[sign in]"));
	EXPECT_FALSE(login.GetShowSplit());
	EXPECT_EQ(login.GetToolTip2(), String("Sign in to simulation server"));
	// Signed out, the save button can only save locally; its tip changes with the sign-in although
	// the button itself was not touched.
	EXPECT_EQ(Access::SaveButton(View()).GetToolTip2(),
		String("Save the simulation to your hard drive. Login to save online."));
	SignIn();
	EXPECT_EQ(login.GetText(), String("maker"));
	EXPECT_TRUE(login.GetShowSplit());
	EXPECT_EQ(login.GetToolTip2(), String("Edit profile"));
	EXPECT_EQ(Access::SaveButton(View()).GetToolTip2(), String("Upload a new simulation. Hold Ctrl to save offline."));
	EXPECT_EQ(Access::SaveButton(View()).toolTip, String("Re-upload the current simulation"));
}

TEST_F(GameViewLayoutTest, AnOnlineSaveShowsItsNameTagsAndVotes)
{
	SignIn();
	// The author is the signed-in user, which is what splits the button and lets its first part
	// modify the properties.
	OpenOnlineSave(123, 1, "maker");
	SplitButton &save = Access::SaveButton(View());
	EXPECT_EQ(save.GetText(), String("Bridge"));
	EXPECT_TRUE(save.GetShowSplit());
	EXPECT_TRUE(save.enabled);
	EXPECT_EQ(save.GetToolTip2(), String("Modify simulation properties"));
	EXPECT_EQ(Access::Button(View(), 3).GetText(), String("steel tall"));
	EXPECT_TRUE(Access::Button(View(), 3).enabled);
	EXPECT_TRUE(Access::Button(View(), 4).enabled);
	// Voted already: both buttons are off, the up vote marked green.
	ui::Button &up = Access::Button(View(), 1);
	ui::Button &down = Access::Button(View(), 2);
	EXPECT_FALSE(up.enabled);
	EXPECT_FALSE(down.enabled);
	EXPECT_EQ(up.style.backgroundDisabled, ui::Colour(0, 108, 10, 255));
	EXPECT_EQ(down.style.backgroundDisabled, ui::Colour(0, 0, 0, 255));
	EXPECT_EQ(up.style.borderDisabled, up.style.borderNormal);

	// Someone else's save has no split, and without a vote both vote buttons work again.
	OpenOnlineSave(123, 0, "someone");
	EXPECT_FALSE(save.GetShowSplit());
	EXPECT_TRUE(up.enabled);
	EXPECT_TRUE(down.enabled);
	OpenOnlineSave(124, -1, "someone");
	EXPECT_EQ(down.style.backgroundDisabled, ui::Colour(108, 0, 10, 255));
}

TEST_F(GameViewLayoutTest, AProtectedSaveCanOnlyBeSavedWithCtrlHeld)
{
	SignIn();
	// With the id 404 the save button stays off even for a signed-in user.
	OpenOnlineSave(404, 0, "someone");
	SplitButton &save = Access::SaveButton(View());
	EXPECT_FALSE(save.enabled);
	Access::SetCtrl(View(), true);
	// Ctrl turns the button into a local save, which is allowed for this save too, so it becomes
	// enabled and takes the inverted colours.
	EXPECT_TRUE(save.enabled);
	EXPECT_EQ(save.style.backgroundNormal, ui::Colour(255, 255, 255, 255));
	EXPECT_EQ(save.style.textNormal, ui::Colour(0, 0, 0, 255));
	EXPECT_EQ(save.GetToolTip2(), String("Save the simulation to your hard drive."));
	EXPECT_EQ(Access::Button(View(), 0).toolTip, String("Open a simulation from your hard drive."));
	// Letting go must undo all of it, including the tip of the open button.
	Access::SetCtrl(View(), false);
	EXPECT_FALSE(save.enabled);
	EXPECT_EQ(save.style.backgroundNormal, ui::Colour(0, 0, 0, 255));
	EXPECT_EQ(save.style.backgroundHover, ui::Colour(20, 20, 20, 255));
	EXPECT_EQ(Access::Button(View(), 0).toolTip,
		String("Find & open a simulation. Hold Ctrl to load offline saves."));
}

TEST_F(GameViewLayoutTest, HoldingCtrlGivesTheSaveAndOpenButtonsTheirOfflineLook)
{
	// Again 0x40000000 plus the scan code: 224 is 0xE0.
	constexpr int KEY_LEFT_CTRL = 0x400000E0;
	constexpr int SCAN_LEFT_CTRL = 224;
	OpenLocalFile();
	SplitButton &save = Access::SaveButton(View());
	ui::Button &search = Access::Button(View(), 0);
	// Goes through real key events, unlike the tests that set Ctrl on the view. The modifier flags
	// describe the state after the event, so Ctrl is true on the press and false on the release.
	ui::Engine::Instance().onKeyPress(KEY_LEFT_CTRL, SCAN_LEFT_CTRL, false, false, true, false);
	EXPECT_EQ(search.style.backgroundNormal, ui::Colour(255, 255, 255, 255));
	EXPECT_EQ(search.style.textHover, ui::Colour(0, 0, 0, 255));
	EXPECT_TRUE(save.GetShowSplit());
	ui::Engine::Instance().onKeyRelease(KEY_LEFT_CTRL, SCAN_LEFT_CTRL, false, false, false, false);
	EXPECT_EQ(search.style.backgroundNormal, ui::Colour(0, 0, 0, 255));
	EXPECT_EQ(search.style.textNormal, ui::Colour(255, 255, 255, 255));
	EXPECT_FALSE(save.GetShowSplit());
}

TEST_F(GameViewLayoutTest, CtrlShowsTheDividerOfALocalFileOnlyWhileHeld)
{
	// A local file has no tags to edit, so button 3 stays off and shows its placeholder text.
	OpenLocalFile();
	SplitButton &save = Access::SaveButton(View());
	EXPECT_EQ(save.GetText(), String("pond"));
	EXPECT_FALSE(save.GetShowSplit());
	EXPECT_TRUE(Access::Button(View(), 4).enabled);
	EXPECT_FALSE(Access::Button(View(), 3).enabled);
	EXPECT_EQ(Access::Button(View(), 3).GetText(), String("[no tags set]"));
	Access::SetCtrl(View(), true);
	EXPECT_TRUE(save.GetShowSplit());
	Access::SetCtrl(View(), false);
	EXPECT_FALSE(save.GetShowSplit());

	// Null closes the file, and the button goes back to its untitled text.
	Model().SetSaveFile(nullptr, false);
	EXPECT_EQ(save.GetText(), String("[untitled simulation]"));
	EXPECT_FALSE(Access::Button(View(), 4).enabled);
}

// A window that keeps the last tip a component asked it to show.
class TipWindow : public ui::Window
{
public:
	TipWindow() : ui::Window(ui::Point(0, 0), ui::Point(200, 100))
	{
	}
	void ToolTip(ui::Point, const String &text) override
	{
		lastTip = text;
	}
	String lastTip;
};

TEST_F(GameTest, ASplitButtonRunsAndExplainsThePartThePressBeganOn)
{
	auto *window = new TipWindow;
	// The last argument places the divider 19 pixels from the button's left edge, so at x = 10 +
	// 19 = 29 on the screen.
	auto *button = new SplitButton(ui::Point(10, 10), ui::Point(100, 15), "Save", "left tip", "right tip", 19);
	int left = 0;
	int right = 0;
	button->SetLeftAction([&] { left++; });
	button->SetRightAction([&] { right++; });
	window->AddComponent(button);
	ui::Engine::Instance().ShowWindow(window);
	ui::Engine::Instance().Tick();
	struct Case
	{
		int x;
		bool split;
		const char *tip;
		int left, right;
	};
	// 28 is the last column of the left part and 29 the first of the right. Without the split, a
	// click at 15 runs the left action but shows the right tip. The counts add up over the rows.
	const Case cases[] = {
		{ 28, true, "left tip", 1, 0 },
		{ 29, true, "right tip", 1, 1 },
		{ 15, false, "right tip", 2, 1 },
	};
	for (const Case &c : cases)
	{
		button->SetShowSplit(c.split);
		ui::Engine &engine = ui::Engine::Instance();
		engine.Tick();
		engine.onMouseMove(c.x, 15);
		engine.onMouseDown(c.x, 15, LEFT);
		engine.onMouseUp(c.x, 15, LEFT);
		EXPECT_EQ(window->lastTip, String::Build(c.tip)) << c.x;
		EXPECT_EQ(left, c.left) << c.x;
		EXPECT_EQ(right, c.right) << c.x;
		// Leaves the button, which covers x from 10 to 110, so the next row enters it afresh.
		engine.onMouseMove(150, 80);
	}
	button->SetShowSplit(true);
	// Clears the canvas so that the pixels read below come from this one Draw.
	canvas->Clear();
	button->Draw(button->position);
	// Pixels are stored row by row, so row 12, column 29 is at 12 * WINDOWW + 29, and the mask
	// drops the top byte. The divider runs from row 12 to row 23, inside a button that covers rows
	// 10 to 24.
	EXPECT_EQ(canvas->Pixels()[12 * WINDOWW + 29] & 0xFFFFFF, 0xB4B4B4u);
	EXPECT_EQ(canvas->Pixels()[23 * WINDOWW + 29] & 0xFFFFFF, 0xB4B4B4u);
	EXPECT_NE(canvas->Pixels()[24 * WINDOWW + 29] & 0xFFFFFF, 0xB4B4B4u);
	// The window is taken off the engine before it is deleted, so the engine is not left with a
	// dangling pointer.
	ui::Engine::Instance().CloseWindow();
	delete window;
}
}
