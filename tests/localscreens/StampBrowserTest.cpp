// The stamp browser: pages, the page controls and box, the wheel, selecting and deleting stamps in a task,
// rescanning, choosing with and without Ctrl, and the game screen's handling of the choice.
#include "ScreenTestSupport.h"

#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "graphics/Canvas.h"
#include "gui/stamps/LocalBrowserController.h"
#include "gui/stamps/LocalBrowserModel.h"
#include "gui/stamps/LocalBrowserView.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/SaveButton.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"

#include <cstdio>

namespace
{
constexpr int LEFT_CTRL = 0x400000E0;
constexpr int RIGHT_CTRL = 0x400000E4;

class StampBrowserTest : public ScreenTest
{
protected:
	// The browser goes before the base class's teardown, which counts the threads still running.
	// Its tiles may have thumbnails in work, and those threads can only run out while that count
	// is being waited for.
	void TearDown() override
	{
		browser.reset();
		ScreenTest::TearDown();
	}
	// Stamp files named 0000000000.stm upwards, found by a rescan in name order.
	void MakeStamps(int count)
	{
		// One box of dust is serialised once and the same bytes go into each file, so the stamps
		// differ in name alone. With a count of 0 nothing is written, yet the rescan still runs
		// and empties the list, provided the folder exists.
		Sim().CreateBox(10, 10, 20, 20, PT_DUST);
		std::vector<char> bytes = Sim().SaveArea(false, 0, 0, 40, 40)->Serialise();
		for (int index = 0; index < count; index++)
		{
			WriteFile(StampFile(index), std::vector<unsigned char>(bytes.begin(), bytes.end()));
		}
		Client::Instance().RebuildStampList();
	}
	static std::string StampName(int index)
	{
		// Ten digits and the terminator: 7 gives 0000000007. The zero padding makes name order the
		// same as number order, which Page() relies on.
		char name[11];
		std::snprintf(name, sizeof(name), "%010d", index);
		return name;
	}
	static std::string StampFile(int index)
	{
		return "stamps/" + StampName(index) + ".stm";
	}
	void Open()
	{
		// The callback writes to this fixture's counter, so a test that opens the browser more
		// than once sets closings back itself if it checks it.
		browser = std::make_unique<LocalBrowserController>([this] { closings++; });
		Engine().ShowWindow(browser->GetView());
		Frame();
	}
	ui::Window *View() const
	{
		return browser->GetView();
	}
	// The fixed components, in the order they were added.
	ui::Button *Next() const
	{
		// These accessors go by position in the window's component list, so a component added
		// ahead of them shifts them. A cast to the wrong type then gives null, but Next and
		// Previous are both buttons and would be mixed up without notice.
		return dynamic_cast<ui::Button *>(View()->GetComponent(0));
	}
	ui::Button *Previous() const
	{
		return dynamic_cast<ui::Button *>(View()->GetComponent(1));
	}
	ui::Label *PageLabel() const
	{
		return dynamic_cast<ui::Label *>(View()->GetComponent(3));
	}
	ui::Label *CountLabel() const
	{
		return dynamic_cast<ui::Label *>(View()->GetComponent(4));
	}
	ui::Textbox *PageBox() const
	{
		return dynamic_cast<ui::Textbox *>(View()->GetComponent(5));
	}
	ui::Button *Delete() const
	{
		return dynamic_cast<ui::Button *>(View()->GetComponent(6));
	}
	const std::vector<ui::SaveButton *> &Tiles() const
	{
		// The tiles stand for the stamps of the page now shown, so they are asked for again after
		// a page change.
		return dynamic_cast<LocalBrowserView *>(View())->GetStampButtons();
	}
	std::string FirstName() const
	{
		return Tiles().empty() ? "" : Tiles().front()->GetSaveFile()->GetDisplayName().EncodeUtf8();
	}
	int Page() const
	{
		// The page is worked out from the first tile's name: stamp 40 leads page 40 / 20 + 1 = 3.
		// This holds as long as the stamps ahead of it are numbered from 0 without a gap; 0 means
		// that no tile is shown.
		return Tiles().empty() ? 0 : std::stoi(FirstName()) / 20 + 1;
	}
	void TypePage(const char *text)
	{
		// With the old text selected, the typed text replaces it instead of being added to it.
		PageBox()->FocusAndSelectAll();
		if (*text)
		{
			Engine().onTextInput(ByteString(text).WidenToString());
			return;
		}
		// An empty text can't be typed, so key 8, Backspace, deletes the selection and leaves the
		// box empty.
		Engine().onKeyPress(8, 0, false, false, false, false);
	}
	std::unique_ptr<LocalBrowserController> browser;
	// How many times the browser has run its closing callback.
	int closings = 0;
};

TEST_F(StampBrowserTest, PagesHoldTwentyStampsAndThereIsAlwaysOne)
{
	struct Case
	{
		int stamps;
		int pages;
		size_t lastPageStamps;
	};
	// 20 and 21 lie on either side of a full page: 21 stamps need a second page, which holds 1.
	// Without stamps the count label stays empty instead of naming a page count.
	for (Case testCase : { Case{ 0, 1, 0 }, Case{ 20, 1, 20 }, Case{ 21, 2, 1 } })
	{
		SCOPED_TRACE(testCase.stamps);
		std::filesystem::remove_all("stamps");
		std::filesystem::create_directories("stamps");
		MakeStamps(testCase.stamps);
		Open();
		// Far beyond the end, so the request lands on the last page whatever the count.
		browser->SetPageRelative(100);
		EXPECT_EQ(Tiles().size(), testCase.lastPageStamps);
		EXPECT_EQ(CountLabel()->GetText(), testCase.stamps ? String::Build("of ", testCase.pages) : String());
		browser->SetPageRelative(-1);
		EXPECT_EQ(Page(), testCase.stamps ? 1 : 0);
		// The next round deletes the folder and rebuilds the list, so this round's browser is
		// closed first.
		browser.reset();
	}
}

TEST_F(StampBrowserTest, TilesFillTheGridRowByRow)
{
	MakeStamps(20);
	Open();
	ASSERT_EQ(Tiles().size(), 20u);
	for (size_t index = 0; index < 20; index++)
	{
		// Five tiles to a row, with steps of 125 and 89 that leave 4 pixels between tiles of 121
		// by 85. Tile 7 is in column 2 of row 1, at (2 + 250, 52 + 89) = (252, 141).
		EXPECT_EQ(Tiles()[index]->position, ui::Point(2 + 125 * int(index % 5), 52 + 89 * int(index / 5)));
		EXPECT_EQ(Tiles()[index]->size, ui::Point(121, 85));
		EXPECT_EQ(Tiles()[index]->GetSaveFile()->GetDisplayName().EncodeUtf8(), StampName(int(index)));
	}
}

TEST_F(StampBrowserTest, PageRequestsOutOfRangeAreIgnoredOrClamped)
{
	MakeStamps(50);
	Open();
	// 50 stamps make 3 pages. SetPage ignores 0, -3 and 4 instead of moving to the nearest page,
	// while SetPageRelative further down clamps: 1 + 100 ends on page 3.
	for (int page : { 0, -3, 1, 4 })
	{
		browser->SetPage(page);
		EXPECT_EQ(Page(), 1) << page;
	}
	browser->SetPage(3);
	EXPECT_EQ(Page(), 3);
	browser->SetPageRelative(-100);
	EXPECT_EQ(Page(), 1);
	browser->SetPageRelative(100);
	EXPECT_EQ(Page(), 3);
}

TEST_F(StampBrowserTest, ThePreviousAndNextButtonsShowWhereThereIsAPage)
{
	MakeStamps(50);
	Open();
	EXPECT_FALSE(Previous()->visible);
	EXPECT_TRUE(Next()->visible);
	browser->SetPage(2);
	EXPECT_TRUE(Previous()->visible);
	EXPECT_TRUE(Next()->visible);
	browser->SetPage(3);
	EXPECT_TRUE(Previous()->visible);
	EXPECT_FALSE(Next()->visible);
}

TEST_F(StampBrowserTest, ThePageBoxIsAsWideAsTheCountLabelsTextLessFour)
{
	for (int stamps : { 50, 230 })
	{
		SCOPED_TRACE(stamps);
		std::filesystem::remove_all("stamps");
		std::filesystem::create_directories("stamps");
		MakeStamps(stamps);
		Open();
		// The expected places follow from the measured text. The box's right edge is 325 - width +
		// width - 4 = 321 for either text, and the page label starts 325 - 294 = 31 pixels left of
		// the box.
		int width = Canvas::TextWidth(CountLabel()->GetText());
		EXPECT_EQ(CountLabel()->GetText().EncodeUtf8(), stamps == 50 ? "of 3" : "of 12");
		EXPECT_EQ(PageBox()->size.X, width - 4);
		EXPECT_EQ(PageBox()->position.X, 325 - width);
		EXPECT_EQ(PageLabel()->position.X, 294 - width);
		EXPECT_EQ(PageBox()->GetText().EncodeUtf8(), "1");
		browser.reset();
	}
}

TEST_F(StampBrowserTest, ATypedPageIsTakenSixHundredMillisecondsAfterTheLastEdit)
{
	MakeStamps(50);
	// The clock is set before the browser opens, so the edit below is stamped with 1000.
	frontEnd.SetTicks(1000);
	Open();
	TypePage("2");
	// Exactly 600 after the edit is still too early; the page turns at 1601, when more than 600
	// have passed.
	frontEnd.SetTicks(1600);
	Frame();
	EXPECT_EQ(Page(), 1);
	frontEnd.SetTicks(1601);
	Frame();
	EXPECT_EQ(Page(), 2);
	TypePage("9");
	// A number beyond the last page is corrected in the box at once, before the wait is over.
	EXPECT_EQ(PageBox()->GetText().EncodeUtf8(), "3");
	frontEnd.SetTicks(3000);
	Frame();
	EXPECT_EQ(Page(), 3);
	// An emptied box names no page, so the browser stays where it is even long after the wait.
	TypePage("");
	frontEnd.SetTicks(5000);
	Frame();
	EXPECT_EQ(Page(), 3);
}

TEST_F(StampBrowserTest, TheWheelTurnsPagesBackwardsByItsSteps)
{
	MakeStamps(70);
	Open();
	Engine().onMouseWheel(300, 200, 1);
	EXPECT_EQ(Page(), 1);
	Engine().onMouseWheel(300, 200, -1);
	EXPECT_EQ(Page(), 2);
	// 70 stamps make 4 pages: five steps on from page 2 would be 7, which is clamped to 4.
	Engine().onMouseWheel(300, 200, -5);
	EXPECT_EQ(Page(), 4);
}

TEST_F(StampBrowserTest, SelectingSwapsThePageControlsForDelete)
{
	MakeStamps(3);
	Open();
	ui::SaveButton *tile = Tiles()[1];
	// Button 2 selects the tile instead of choosing its stamp. The point lies on the picture,
	// clear of the name strip along the tile's bottom.
	Click(tile->position.X + 50, tile->position.Y + 30, 2);
	EXPECT_TRUE(tile->GetSelected());
	EXPECT_TRUE(Delete()->visible);
	EXPECT_FALSE(PageBox()->visible);
	EXPECT_FALSE(PageLabel()->visible);
	// The stamp is already selected, and selecting it again must not count twice: the single click
	// below has to empty the selection and bring the page controls back.
	browser->Selected(StampName(1), true);
	Click(tile->position.X + 50, tile->position.Y + 30, 2);
	EXPECT_FALSE(tile->GetSelected());
	EXPECT_FALSE(Delete()->visible);
	EXPECT_TRUE(PageBox()->visible);
	EXPECT_TRUE(CountLabel()->visible);
}

TEST_F(StampBrowserTest, DeletingAsksWithTheCountThenRemovesTheStampsInATask)
{
	MakeStamps(5);
	Open();
	struct Case
	{
		std::vector<int> selected;
		std::string question;
	};
	// Both rounds use the same browser. If the first deletion left its stamp selected, the second
	// question would speak of 4 stamps instead of 3.
	for (const Case &testCase : { Case{ { 1 }, "Are you sure you want to delete 1 stamp?" },
			 Case{ { 0, 2, 4 }, "Are you sure you want to delete 3 stamps?" } })
	{
		for (int index : testCase.selected)
		{
			browser->Selected(StampName(index), true);
		}
		browser->RemoveSelected();
		Frame();
		EXPECT_EQ(TopWindowText(), "Delete stamps\n" + testCase.question + "\n");
		Key(13);
		// The browser is on top again only when the windows opened above it have gone, so the
		// files are checked after the deletion has ended.
		ASSERT_TRUE(FramesUntil([this] { return Top() == View(); }));
		for (int index : testCase.selected)
		{
			EXPECT_FALSE(std::filesystem::exists(StampFile(index)));
		}
		EXPECT_FALSE(Delete()->visible);
	}
	EXPECT_EQ(Client::Instance().GetStampCount(), 1);
	EXPECT_EQ(FirstName(), StampName(3));
	EXPECT_EQ(std::filesystem::file_size("stamps/stamps.def"), 11u);
}

TEST_F(StampBrowserTest, DeletingTheWholeLastPageShowsItEmptyUntilThePageChanges)
{
	MakeStamps(21);
	Open();
	browser->SetPage(2);
	browser->Selected(StampName(20), true);
	// This goes straight to the deletion, without the question that RemoveSelected asks.
	browser->removeSelectedC();
	ASSERT_TRUE(FramesUntil([this] { return Top() == View(); }));
	EXPECT_TRUE(Tiles().empty());
	EXPECT_FALSE(PageBox()->visible);
	EXPECT_TRUE(Previous()->visible);
	// The browser still stands on page 2 of what is now 1 page, so even a step forward is clamped
	// back to page 1.
	browser->SetPageRelative(1);
	EXPECT_EQ(Page(), 1);
}

TEST_F(StampBrowserTest, ARescanFindsStampsAddedToTheFolder)
{
	MakeStamps(2);
	Open();
	// The copy is made after the list was built, so the folder holds a stamp that the browser does
	// not know yet. The gap between 1 and 7 shows that the numbers need not be consecutive.
	std::filesystem::copy_file(StampFile(0), StampFile(7));
	browser->RescanStamps();
	Frame();
	Key(13);
	EXPECT_EQ(Tiles().size(), 3u);
	EXPECT_EQ(Tiles().back()->GetSaveFile()->GetDisplayName().EncodeUtf8(), StampName(7));
}

TEST_F(StampBrowserTest, ChoosingWithCtrlHeldKeepsTheStampWhereItIs)
{
	MakeStamps(3);
	for (bool ctrl : { false, true })
	{
		SCOPED_TRACE(ctrl);
		closings = 0;
		Open();
		if (ctrl)
		{
			// Ctrl goes down and a release marked as a repeat follows, still carrying the Ctrl
			// flag. That release must not end the held state, or the choice would move the stamp
			// to the front.
			Engine().onKeyPress(RIGHT_CTRL, 0, false, false, true, false);
			Engine().onKeyRelease(LEFT_CTRL, 0, true, false, true, false);
		}
		ui::SaveButton *tile = Tiles()[2];
		Click(tile->position.X + 50, tile->position.Y + 30);
		Frame();
		EXPECT_EQ(closings, 1);
		ASSERT_NE(browser->GetSave(), nullptr);
		EXPECT_EQ(browser->GetSave()->GetDisplayName().EncodeUtf8(), StampName(2));
		EXPECT_EQ(browser->GetMoveToFront(), !ctrl);
		EXPECT_TRUE(browser->HasExited);
		browser.reset();
	}
}

TEST_F(StampBrowserTest, ClicksOnTheNameStripNeitherChooseNorSelect)
{
	MakeStamps(1);
	Open();
	ui::SaveButton *tile = Tiles()[0];
	// 4 pixels above the tile's bottom edge is 81 below its top, on the name strip; the other
	// tests click 30 below the top.
	Click(tile->position.X + 50, tile->position.Y + tile->size.Y - 4);
	Frame();
	EXPECT_EQ(browser->GetSave(), nullptr);
	EXPECT_FALSE(tile->GetSelected());
	EXPECT_EQ(closings, 0);
}

TEST_F(StampBrowserTest, EscapeLeavesWithoutAStampEvenWithASelection)
{
	MakeStamps(2);
	Open();
	browser->Selected(StampName(0), true);
	Key(27);
	EXPECT_EQ(closings, 1);
	EXPECT_EQ(browser->GetSave(), nullptr);
	EXPECT_NE(Top(), View());
	// The browser is no longer on top, so a second Escape must not reach it and run the callback
	// again.
	Key(27);
	EXPECT_EQ(closings, 1);
}

TEST_F(StampBrowserTest, TheGameScreenPlacesTheChosenStampAndMovesItToTheFront)
{
	MakeStamps(3);
	controller->OpenStamps();
	Frame();
	// The game screen made this browser itself, so the fixture's own browser is null and helpers
	// such as View() and Tiles() can't be used here.
	auto *view = dynamic_cast<LocalBrowserView *>(Top());
	ASSERT_NE(view, nullptr);
	ui::SaveButton *tile = view->GetStampButtons()[2];
	Click(tile->position.X + 50, tile->position.Y + 30);
	Frame();
	EXPECT_EQ(Top(), controller->GetView());
	EXPECT_NE(Model().GetPlaceSave(), nullptr);
	// The front of the list was stamp 0 before the choice.
	EXPECT_EQ(Client::Instance().GetStamps(0, 1), std::vector<ByteString>{ StampName(2) });
}

TEST_F(StampBrowserTest, ADamagedStampIsShownAndReportedInsteadOfPlaced)
{
	WriteFile(StampFile(0), { 'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e' });
	Client::Instance().RebuildStampList();
	controller->OpenStamps();
	Frame();
	auto *view = dynamic_cast<LocalBrowserView *>(Top());
	ASSERT_NE(view, nullptr);
	ui::SaveButton *tile = view->GetStampButtons()[0];
	// The message is copied before the click, because the tile belongs to a browser that the click
	// closes.
	String error = tile->GetSaveFile()->GetError();
	EXPECT_FALSE(error.empty());
	Click(tile->position.X + 50, tile->position.Y + 30);
	Frame();
	EXPECT_EQ(TopWindowText(), "Error loading stamp\n" + error.EncodeUtf8() + "\n");
	EXPECT_EQ(Model().GetPlaceSave(), nullptr);
	EXPECT_TRUE(std::filesystem::exists(StampFile(0)));
}
}
