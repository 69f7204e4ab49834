// The browser's window, driven through the engine's input: the tile grid with and without the tag block, the
// tag buttons' shades as drawn, the status texts while loading and after, the search and page boxes with their
// delays, the selection bar, signing out under the own filter, Escape, the wheel, and the tiles' actions.
#include "SaveBrowserTestSupport.h"

#include "graphics/Canvas.h"

#include <chrono>

namespace
{
using namespace browser_test;

// Key code handed to Key() to delete the character before the cursor of the focused text box.
constexpr int BACKSPACE = 8;

// Adds pixel reading, tile selection and fixed-length waiting to the shared browser fixture. Input
// goes in through the engine, so a click reaches whatever lies at that point of the window.
class SaveBrowserWindowTest : public SaveBrowserTest
{
protected:
	// The brightest red of the pixels drawn inside the component, its border left out.
	int BrightestInside(const ui::Component &component)
	{
		// Drawn anew here, so that the canvas shows the component's present state and not that of
		// an earlier frame.
		Engine().Draw();
		ui::Point position = component.GetScreenPos();
		// Stays 0 for a component less than three pixels wide or high, because nothing is left
		// inside its border.
		int brightest = 0;
		for (int y = position.Y + 1; y < position.Y + component.size.Y - 1; ++y)
		{
			for (int x = position.X + 1; x < position.X + component.size.X - 1; ++x)
			{
				// The canvas is stored row by row, WINDOWW pixels to a row. The shift binds
				// tighter than the mask, so this takes bits 16 to 23, the red channel, which
				// stands for all three where the text is grey.
				brightest = std::max(brightest, int(canvas->Pixels()[y * WINDOWW + x] >> 16 & 0xFF));
			}
		}
		return brightest;
	}
	// Clicks 12 pixels in from the tile's right edge and 13 down from its top: on a tile 123 wide
	// that is the offset (111, 13). Press and release fall on the same point, after the mouse has
	// been moved there.
	void ClickSelectionBox(ui::SaveButton *tile)
	{
		Engine().Tick();
		ui::Point position = tile->GetScreenPos() + ui::Point(tile->size.X - 12, 13);
		Engine().onMouseMove(position.X, position.Y);
		Engine().onMouseDown(position.X, position.Y, 1);
		Engine().onMouseUp(position.X, position.Y, 1);
	}
	// Runs a set number of frames whatever happens in them. Tests use it to show that something
	// does not happen, where TickUntil would have no condition to wait for.
	void TickFrames(int frames)
	{
		for (int frame = 0; frame < frames; ++frame)
		{
			Engine().Tick();
		}
	}
};

struct GridCase
{
	const char *name;
	// Serves both as the number of saves listed and as the total the service reports.
	int saves;
	bool frontPage;
	size_t tiles;
	ui::Point firstPosition;
	ui::Point lastPosition;
	ui::Point tileSize;
};

TEST_F(SaveBrowserWindowTest, TheTileGridHasThreeRowsBeneathTheTagsAndFourWithout)
{
	// Five columns stand 125 pixels apart, so the last begins at 2 + 4 * 125 = 502. Beneath the
	// tags the rows step by 95 (121, 216, 311), without them by 94 from 29 to 311. The seventh
	// save is therefore second in the second row, at (127, 216).
	const GridCase cases[] = {
		{ "front page", 23, true, 15, { 2, 121 }, { 502, 311 }, { 123, 93 } },
		{ "search", 23, false, 20, { 2, 29 }, { 502, 311 }, { 123, 92 } },
		{ "short front page", 7, true, 7, { 2, 121 }, { 127, 216 }, { 123, 93 } },
		{ "one result", 1, false, 1, { 2, 29 }, { 2, 29 }, { 123, 92 } },
	};
	for (const GridCase &row : cases)
	{
		// Each row gets a browser of its own, opened after its listing is served. The pointer is
		// cleared so that it does not dangle until Open() sets up the next one.
		delete controller;
		controller = nullptr;
		ServeSaves(NumberedSaves(row.saves), row.saves);
		SearchView &view = Open();
		if (!row.frontPage)
		{
			// The front page has to be in before the query is set; the wait further down is then
			// for the search's answer.
			ASSERT_TRUE(TickUntilLoaded()) << row.name;
			controller->SetQuery("stone");
		}
		ASSERT_TRUE(TickUntilLoaded()) << row.name;
		EXPECT_EQ(Access::ShowsTagBlock(view), row.frontPage) << row.name;
		std::vector<ui::SaveButton *> tiles = Access::Tiles(view);
		ASSERT_EQ(tiles.size(), row.tiles) << row.name;
		EXPECT_EQ(tiles.front()->position, row.firstPosition) << row.name;
		EXPECT_EQ(tiles.back()->position, row.lastPosition) << row.name;
		for (ui::SaveButton *tile : tiles)
		{
			EXPECT_EQ(tile->size, row.tileSize) << row.name;
		}
		EXPECT_EQ(Access::Status(view), String()) << row.name;
	}
}

struct ShadeCase
{
	int count;
	int intensity;
};

TEST_F(SaveBrowserWindowTest, TagButtonsAreShadedByPopularityAsDrawn)
{
	// 30 tags, of which 24 are shown; the shades at the rows below.
	std::vector<std::pair<std::string, int>> tags;
	// The shades fit 127 + 128 * count / 200, where 200 is the first tag's count: 100 gives 127 +
	// 64 = 191 and 50 gives 127 + 32 = 159. An unused tag stays readable at 127.
	const ShadeCase shades[] = { { 200, 255 }, { 100, 191 }, { 0, 127 }, { 50, 159 } };
	for (const ShadeCase &shade : shades)
	{
		tags.emplace_back("tag" + std::to_string(tags.size()), shade.count);
	}
	// Fills the list past the 24 buttons that are shown, so the test also covers the cut.
	while (tags.size() < 30)
	{
		tags.emplace_back("tag" + std::to_string(tags.size()), 1);
	}
	ServeTags(tags);
	ServeSaves(NumberedSaves(3), 3);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntil([&] { return !Access::Tags(view).empty(); }));
	std::vector<ui::Button *> buttons = Access::Tags(view);
	ASSERT_EQ(buttons.size(), 24u);
	// Six buttons to a row, 104 pixels apart, with rows 14 apart. Index 7 is second in the second
	// row, (2 + 104, 61 + 14), and index 23 ends the fourth, (2 + 5 * 104, 61 + 3 * 14).
	EXPECT_EQ(buttons[0]->position, ui::Point(2, 61));
	EXPECT_EQ(buttons[0]->size, ui::Point(102, 12));
	EXPECT_EQ(buttons[7]->position, ui::Point(106, 75));
	EXPECT_EQ(buttons[23]->position, ui::Point(522, 103));
	EXPECT_EQ(buttons[1]->GetText(), "tag1");
	for (size_t index = 0; index < std::size(shades); ++index)
	{
		int intensity = shades[index].intensity;
		const ui::Style &style = buttons[index]->style;
		EXPECT_EQ(style.textNormal, ui::Colour(intensity, intensity, intensity, 255)) << index;
		// Hovering dims red and green to five sixths and keeps blue, which tints the text. The
		// division is integral: 255 gives 212 and 191 gives 159.
		EXPECT_EQ(style.textHover, ui::Colour(5 * intensity / 6, 5 * intensity / 6, intensity, 255)) << index;
		EXPECT_EQ(style.borderNormal, ui::Colour(0, 0, 0, 255)) << index;
		EXPECT_EQ(style.backgroundHover, ui::Colour(0, 0, 0, 255)) << index;
		// Checks the pixels as well as the style. It relies on the mouse being elsewhere, as a
		// hovered button would show the dimmed red.
		EXPECT_EQ(BrightestInside(*buttons[index]), intensity) << index;
	}
}

TEST_F(SaveBrowserWindowTest, WhenTheTopTagHasNoUsesEveryTagIsMidGreyAndOddCountsStayInRange)
{
	// The scale comes from the first tag, not from the largest count: with 0 in front there is
	// nothing to divide by, and even the tag with 40 uses gets the fixed 192.
	ServeTags({ { "none", 0 }, { "more", 40 }, { "fewer", -90 } });
	ServeSaves(NumberedSaves(3), 3);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntil([&] { return Access::Tags(view).size() == 3; }));
	for (ui::Button *button : Access::Tags(view))
	{
		EXPECT_EQ(button->style.textNormal, ui::Colour(192, 192, 192, 255)) << button->GetText().EncodeUtf8();
	}
	delete controller;
	controller = nullptr;
	// Measured against 10, a count of -90 would give 127 - 1152 and the largest int far more than
	// 255; both are held to the ends of the range, 0 and 255.
	ServeTags({ { "top", 10 }, { "fewer", -90 }, { "huge", 2147483647 } });
	SearchView &again = Open();
	ASSERT_TRUE(TickUntil([&] { return Access::Tags(again).size() == 3; }));
	std::vector<ui::Button *> buttons = Access::Tags(again);
	EXPECT_EQ(buttons[1]->style.textNormal, ui::Colour(0, 0, 0, 255));
	EXPECT_EQ(buttons[2]->style.textNormal, ui::Colour(255, 255, 255, 255));
}

TEST_F(SaveBrowserWindowTest, ClickingATagSearchesForIt)
{
	// The space in the name shows that the query reaches the service whole, as one value.
	ServeTags({ { "lava lamp", 9 } });
	ServeSaves(NumberedSaves(3), 3);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntil([&] { return Access::Tags(view).size() == 1; }));
	// Tags and saves come in separate answers, so having the tag does not mean that the page has
	// loaded. Without this wait, the one after the click could be met by the front page.
	ASSERT_TRUE(TickUntilLoaded());
	Click(Access::Tags(view)[0]);
	EXPECT_EQ(Access::SearchField(view)->GetText(), "lava lamp");
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(SearchQueries().back().at("Search_Query"), "lava lamp");
	EXPECT_FALSE(Access::ShowsTagBlock(view));
	EXPECT_TRUE(Access::Tags(view).empty());
}

// Every answer is held: the window goes on ticking and shows that it loads.
TEST_F(SaveBrowserWindowTest, WhileAPageLoadsTheWindowTicksOnAndSaysSo)
{
	ServeSaves(NumberedSaves(4), 4, 1.0);
	ServeTags({ { "fire", 3 } }, 1.0);
	SearchView &view = Open();
	float angle = Access::Spinner(view)->GetAngle();
	auto start = std::chrono::steady_clock::now();
	TickFrames(60);
	// The limit lies below the second for which the answers are held, so a single tick that waited
	// for one would break it.
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(700));
	EXPECT_NE(Access::Spinner(view)->GetAngle(), angle);
	EXPECT_TRUE(Access::Spinner(view)->visible);
	EXPECT_EQ(Access::Status(view), "Loading...");
	auto buttons = Access::Buttons(view);
	for (const char *name : { "favourites", "own", "sort", "previous", "next" })
	{
		EXPECT_FALSE(buttons[name]->enabled) << name;
	}
	EXPECT_FALSE(Access::PageBox(view)->visible);
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(Access::Tiles(view).size(), 4u);
	EXPECT_TRUE(buttons["sort"]->enabled);
	EXPECT_TRUE(Access::PageBox(view)->visible);
	// Four saves fit on one page of 20, yet the count says 2: without a query the front page
	// counts as a page of its own. Under a query, 240 saves make exactly 12 pages.
	EXPECT_EQ(Access::PageCount(view)->GetText(), "of 2");
}

TEST_F(SaveBrowserWindowTest, AnEmptyOrFailedPageSaysWhyInTheMiddle)
{
	ServeSaves({}, 0);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(Access::Status(view), "\bo" + String("No saves found"));
	EXPECT_FALSE(Access::PageBox(view)->visible);
	EXPECT_FALSE(Access::Buttons(view)["next"]->visible);
	// The text is drawn in the middle of the grid.
	Engine().Draw();
	// Counts the pixels that are not black in a box of 200 by 12 around (314, 212). More than 20
	// prove that text is there without tying the test to the shape of its letters.
	int lit = 0;
	for (int y = 206; y < 218; ++y)
	{
		for (int x = 214; x < 414; ++x)
		{
			lit += (canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF) != 0;
		}
	}
	EXPECT_GT(lit, 20);

	// A well-formed answer with Status 0 counts as a failure, and the service's own words are
	// shown.
	Route("/Browse.json", Reply(R"({"Status": 0, "Error": "The service sleeps"})"));
	controller->SetQuery("stone");
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(Access::Status(view), "\bo" + String("The service sleeps"));
}

TEST_F(SaveBrowserWindowTest, TypingSearchesFromTheFourthCharacterOnAndDeletingAllSearchesForNothing)
{
	ServeSaves(NumberedSaves(3), 3);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntilLoaded());
	Type("a");
	Type("b");
	Type("c");
	// The search box's delay runs on this clock, which the test moves by hand. Three characters
	// start no search however long they stand, so the one request is the front page's.
	now += 5000;
	TickFrames(5);
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 1u);
	Type("d");
	// Exactly 600 milliseconds are not enough; the delay has to be exceeded, which the one added
	// below does.
	now += 600;
	TickFrames(3);
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 1u);
	now += 1;
	ASSERT_TRUE(TickUntil([&] { return RequestsFor("/Browse.json").size() == 2; }));
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(SearchQueries().back().at("Search_Query"), "abcd");
	// The clock stands still during the deletions, so the shorter texts on the way cannot come due
	// and only the empty one is searched for.
	for (int index = 0; index < 4; ++index)
	{
		Key(BACKSPACE);
	}
	EXPECT_EQ(Access::SearchField(view)->GetText(), String());
	now += 601;
	ASSERT_TRUE(TickUntil([&] { return RequestsFor("/Browse.json").size() == 3; }));
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(SearchQueries().back().at("Search_Query"), "");
	// Return searches at once, even for three characters.
	Type("ice");
	Key(RETURN);
	// The fourth search after the front page, "abcd" and the empty text. The clock was not moved,
	// so it is Return that sent it.
	ASSERT_TRUE(WaitForSearches(4));
	EXPECT_EQ(SearchQueries().back().at("Search_Query"), "ice");
}

TEST_F(SaveBrowserWindowTest, ATypedPageIsCorrectedAndJumpedTo600MillisecondsLater)
{
	ServeSaves(NumberedSaves(20), 240);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntilLoaded());
	controller->SetQuery("stone");
	ASSERT_TRUE(TickUntilLoaded());
	ui::Textbox *pageBox = Access::PageBox(view);
	EXPECT_EQ(Access::PageCount(view)->GetText(), "of 12");
	int width = Canvas::TextWidth("of 12");
	// The box is placed from the drawn width of the count beside it: its right edge stays at 325 -
	// width + width - 4 = 321 however many digits the count has.
	EXPECT_EQ(pageBox->position.X, 325 - width);
	EXPECT_EQ(pageBox->size.X, width - 4);
	EXPECT_EQ(pageBox->GetText(), "1");

	// The page box is timed by the front end's ticks and not by the clock that the search box
	// uses.
	frontEnd.SetTicks(5000);
	Click(pageBox);
	pageBox->FocusAndSelectAll();
	// Page 0 does not exist. Even 601 milliseconds later no request has followed the two for the
	// front page and the query.
	Type("0");
	frontEnd.SetTicks(5601);
	TickFrames(3);
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 2u);

	frontEnd.SetTicks(6000);
	// Selecting the text makes the first 9 replace it. The second 9 would make 99, which is cut to
	// the last page, 12, while typing and before the delay has run out.
	pageBox->FocusAndSelectAll();
	Type("9");
	Type("9");
	EXPECT_EQ(pageBox->GetText(), "12");
	frontEnd.SetTicks(6600);
	TickFrames(3);
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 2u);
	frontEnd.SetTicks(6601);
	ASSERT_TRUE(TickUntil([&] { return RequestsFor("/Browse.json").size() == 3; }));
	ASSERT_TRUE(TickUntilLoaded());
	// Pages hold 20 saves and count from 1, so page 12 starts at (12 - 1) * 20 = 220 and page 11,
	// reached with the wheel below, at 200.
	EXPECT_EQ(SearchQueries().back().at("Start"), "220");
	EXPECT_EQ(pageBox->GetText(), "12");
	EXPECT_FALSE(Access::Buttons(view)["next"]->visible);
	EXPECT_TRUE(Access::Buttons(view)["previous"]->visible);

	// One notch towards the user on the last page changes nothing; away from the user goes back.
	Engine().onMouseWheel(300, 200, -1);
	TickFrames(3);
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 3u);
	Engine().onMouseWheel(300, 200, 1);
	ASSERT_TRUE(TickUntilLoaded());
	ASSERT_TRUE(WaitForSearches(4));
	EXPECT_EQ(SearchQueries().back().at("Start"), "200");
}

TEST_F(SaveBrowserWindowTest, TheSelectionBarOffersToPublishUnlessMostOfTheSelectionIsPublished)
{
	SignIn();
	std::vector<ListedSave> saves = NumberedSaves(3);
	saves[1].published = false;
	ServeSaves(saves, 3);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntilLoaded());
	auto buttons = Access::Buttons(view);
	std::vector<ui::SaveButton *> tiles = Access::Tiles(view);
	EXPECT_FALSE(buttons["delete"]->visible);
	EXPECT_TRUE(Access::PageBox(view)->visible);

	// The label follows the share of published saves: 1 of 1 offers to unpublish, 1 of 2 is no
	// majority and offers to publish, 2 of 3 offers to unpublish again.
	ClickSelectionBox(tiles[0]);
	EXPECT_TRUE(tiles[0]->GetSelected());
	EXPECT_TRUE(buttons["delete"]->visible);
	EXPECT_FALSE(Access::PageBox(view)->visible);
	EXPECT_EQ(buttons["publish"]->GetText(), "Unpublish");
	ClickSelectionBox(tiles[1]);
	EXPECT_EQ(buttons["publish"]->GetText(), "Publish");
	ClickSelectionBox(tiles[2]);
	EXPECT_EQ(buttons["publish"]->GetText(), "Unpublish");
	// Own saves only for a user who is no moderator.
	EXPECT_FALSE(buttons["delete"]->enabled);
	EXPECT_TRUE(buttons["favourite"]->enabled);

	Click(buttons["clear"]);
	for (ui::SaveButton *tile : tiles)
	{
		EXPECT_FALSE(tile->GetSelected());
	}
	EXPECT_FALSE(buttons["delete"]->visible);
	EXPECT_TRUE(Access::PageBox(view)->visible);
}

TEST_F(SaveBrowserWindowTest, SigningOutUnderTheOwnFilterReappliesItAndTakesTheRightsAway)
{
	SignIn(User::ElevationModerator);
	ServeSaves(NumberedSaves(3), 3);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntilLoaded());
	auto buttons = Access::Buttons(view);
	Click(buttons["own"]);
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(SearchQueries().back().at("Category"), "by:sandy");
	ClickSelectionBox(Access::Tiles(view)[1]);
	EXPECT_TRUE(buttons["delete"]->visible);

	// A default User means signed out. The bar is checked before the next tick, so the change must
	// take effect within this call.
	Client::Instance().SetSignedInUser(User());
	EXPECT_FALSE(buttons["delete"]->visible);
	ASSERT_TRUE(TickUntilLoaded());
	ASSERT_TRUE(WaitForSearches(3));
	// Without a user there is no name to filter by, so the repeated search goes out with no
	// category at all.
	EXPECT_EQ(SearchQueries().back().count("Category"), 0u);
	EXPECT_FALSE(buttons["own"]->GetToggleState());
	for (const char *name : { "own", "favourites", "delete", "publish", "favourite" })
	{
		EXPECT_FALSE(buttons[name]->enabled) << name;
	}
	// The tiles are asked for again because the search has loaded a new page. Clicking their boxes
	// while signed out must select nothing.
	for (ui::SaveButton *tile : Access::Tiles(view))
	{
		ClickSelectionBox(tile);
		EXPECT_FALSE(tile->GetSelected());
	}
	EXPECT_FALSE(buttons["delete"]->visible);
}

TEST_F(SaveBrowserWindowTest, EscapeClosesTheBrowserEvenFromTheSearchBox)
{
	SearchView &view = Open();
	EXPECT_TRUE(view.IsFocused(Access::SearchField(view)));
	Type("fi");
	// With true as its second argument the key closes nothing; the plain press after it does,
	// once.
	Key(ESCAPE, true);
	EXPECT_EQ(doneCount, 0);
	Key(ESCAPE);
	EXPECT_EQ(doneCount, 1);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(SaveBrowserWindowTest, ATilesHistoryAndAuthorActionsSearch)
{
	std::vector<ListedSave> saves = NumberedSaves(2);
	// The name holds a two-byte UTF-8 character. The search field shows it decoded, and the query
	// sent to the service has the same two bytes again.
	saves[1].author = "b\xC3\xA9la";
	ServeSaves(saves, 2);
	SearchView &view = Open();
	ASSERT_TRUE(TickUntilLoaded());
	Access::Tiles(view)[0]->DoAltAction();
	EXPECT_EQ(Access::SearchField(view)->GetText(), "history:1000");
	// The clock is not moved here: a tile's action searches at once, without the delay that typing
	// has.
	ASSERT_TRUE(WaitForSearches(2));
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(SearchQueries().back().at("Search_Query"), "history:1000");
	Access::Tiles(view)[1]->DoAltAltAction();
	EXPECT_EQ(Access::SearchField(view)->GetText(), ByteString("user:b\xC3\xA9la").DecodeUtf8(true));
	ASSERT_TRUE(WaitForSearches(3));
	EXPECT_EQ(SearchQueries().back().at("Search_Query"), "user:b\xC3\xA9la");
}
}
