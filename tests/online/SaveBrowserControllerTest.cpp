// The browser's controller against the loopback service: typed searches delayed by the clock, searches and
// reloads that wait for a running fetch, paging limits, the filters while signed out, the preview it opens and
// the save chosen there, and the selection's tasks with their prompts, requests, progress and errors.
#include "SaveBrowserTestSupport.h"

#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "tasks/TaskWindow.h"

namespace
{
using namespace browser_test;

class SaveBrowserControllerTest : public SaveBrowserTest
{
protected:
	// Opens the browser on a first page of the given saves and waits for it.
	SearchView &OpenLoaded(int saves = 5, int total = 5)
	{
		// The total is what the service claims to have, apart from the saves on the page: 20 of
		// 100 makes a browser with more pages to turn to.
		ServeSaves(NumberedSaves(saves), total);
		SearchView &view = Open();
		// An EXPECT, because the ASSERT macros return without a value and can't be used in a
		// function that returns one.
		EXPECT_TRUE(TickUntilLoaded());
		return view;
	}
	std::vector<std::string> SearchedTexts()
	{
		std::vector<std::string> texts;
		for (const auto &fields : SearchQueries())
		{
			// A search without text leaves the field out of its query, which is listed here as an
			// empty string.
			texts.push_back(fields.count("Search_Query") ? fields.at("Search_Query") : std::string());
		}
		return texts;
	}
	std::vector<std::string> Starts()
	{
		std::vector<std::string> starts;
		for (const auto &fields : SearchQueries())
		{
			// Start counts saves from 0, at 20 to a page, so page 3 shows up as "40". A query
			// without it throws and fails the test.
			starts.push_back(fields.at("Start"));
		}
		return starts;
	}
	// Ticks a few frames, for checks that nothing more happens.
	void TickFrames(int frames)
	{
		for (int frame = 0; frame < frames; ++frame)
		{
			Engine().Tick();
		}
	}
};

TEST_F(SaveBrowserControllerTest, TypedSearchesWaitUntilTheTypingHasRestedFor600Milliseconds)
{
	OpenLoaded();
	controller->DoSearch("fire", false);
	// The clock moves by hand. The three texts come at 0, 300 and 800, so the gaps of 300 and 500
	// are too short to send the first two. At 1400 the last has rested for exactly 600, which is
	// not enough; at 1401 it is sent.
	now += 300;
	controller->DoSearch("fire and", false);
	now += 500;
	controller->DoSearch("fire and ice", false);
	now += 600;
	TickFrames(3);
	// The one request is the page fetched on opening.
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 1u);
	now += 1;
	ASSERT_TRUE(TickUntil([&] { return RequestsFor("/Browse.json").size() == 2; }));
	ASSERT_TRUE(TickUntilLoaded());
	TickFrames(3);
	EXPECT_EQ(SearchedTexts(), (std::vector<std::string>{ "", "fire and ice" }));
}

TEST_F(SaveBrowserControllerTest, ASearchAskedForWhileAPageLoadsStartsOnceThatPageArrived)
{
	// The delay of 0.4 keeps the first page on its way while both searches below are asked for.
	ServeSaves(NumberedSaves(3), 3, 0.4);
	Open();
	controller->DoSearch("water", true);
	// There is room for one waiting search, so this one replaces "water", which never reaches the
	// service.
	controller->DoSearch("lava", true);
	ASSERT_TRUE(WaitForSearches(1));
	TickFrames(3);
	// Ticking while the page is still loading must not start the waiting search beside it.
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 1u);
	ASSERT_TRUE(TickUntil([&] { return RequestsFor("/Browse.json").size() == 2; }));
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_EQ(SearchedTexts(), (std::vector<std::string>{ "", "lava" }));
}

TEST_F(SaveBrowserControllerTest, ARefreshReloadsTheCurrentPageAndDropsAPendingSearch)
{
	OpenLoaded(20, 100);
	controller->SetPage(3);
	ASSERT_TRUE(TickUntilLoaded());
	controller->DoSearch("never sent", false);
	controller->Refresh();
	Engine().Tick();
	// Long enough for the typed search to have fallen due, had the refresh not dropped it.
	now += 700;
	ASSERT_TRUE(TickUntilLoaded());
	TickFrames(3);
	// The opening page, page 3, and page 3 again for the refresh, which does not go back to the
	// start.
	EXPECT_EQ(Starts(), (std::vector<std::string>{ "0", "40", "40" }));
	EXPECT_EQ(SearchedTexts(), (std::vector<std::string>{ "", "", "" }));
}

// One row of the paging test: the page to start from, the call to make there, and the fetch it
// should lead to.
struct PagingCase
{
	const char *name;
	int startPage;
	std::function<void(SearchController &)> action;
	// The page asked for; 0 when nothing is fetched.
	int fetchedPage;
};

TEST_F(SaveBrowserControllerTest, PagingStaysWithinThePages)
{
	// 240 saves for a query: 12 pages.
	const PagingCase cases[] = {
		{ "page 0", 1, [](SearchController &c) { c.SetPage(0); }, 0 },
		{ "negative page", 1, [](SearchController &c) { c.SetPage(-3); }, 0 },
		{ "beyond the last", 1, [](SearchController &c) { c.SetPage(13); }, 0 },
		{ "the current page", 4, [](SearchController &c) { c.SetPage(4); }, 0 },
		{ "a page", 1, [](SearchController &c) { c.SetPage(5); }, 5 },
		{ "the last page", 1, [](SearchController &c) { c.SetPage(12); }, 12 },
		{ "far on", 3, [](SearchController &c) { c.SetPageRelative(20); }, 12 },
		{ "on from the last", 12, [](SearchController &c) { c.SetPageRelative(1); }, 0 },
		{ "far back", 6, [](SearchController &c) { c.SetPageRelative(-20); }, 1 },
		{ "back from the first", 1, [](SearchController &c) { c.SetPageRelative(-1); }, 0 },
		{ "one back", 6, [](SearchController &c) { c.SetPageRelative(-1); }, 5 },
	};
	ServeSaves(NumberedSaves(20), 240);
	Open();
	ASSERT_TRUE(TickUntilLoaded());
	// The pages are counted while a query is set, and the last check of each row sees that turning
	// a page keeps it.
	controller->SetQuery("stone");
	ASSERT_TRUE(TickUntilLoaded());
	for (const PagingCase &row : cases)
	{
		controller->SetPage(row.startPage);
		ASSERT_TRUE(TickUntilLoaded()) << row.name;
		// Counted after the move to the start page, which may have fetched a page itself, so that
		// only the row's own action is measured.
		size_t before = RequestsFor("/Browse.json").size();
		row.action(*controller);
		ASSERT_TRUE(TickUntilLoaded()) << row.name;
		std::vector<std::string> starts = Starts();
		// A request outside the pages, or for the page already shown, must cause no fetch. A
		// relative step is clamped first, so one on from page 12 is page 12 again and fetches
		// nothing.
		if (!row.fetchedPage)
		{
			EXPECT_EQ(starts.size(), before) << row.name;
			continue;
		}
		ASSERT_EQ(starts.size(), before + 1) << row.name;
		// Page 5 begins at save (5 - 1) * 20 = 80.
		EXPECT_EQ(starts.back(), std::to_string((row.fetchedPage - 1) * 20)) << row.name;
		EXPECT_EQ(SearchQueries().back().at("Search_Query"), "stone") << row.name;
	}
}

TEST_F(SaveBrowserControllerTest, FiltersAskedForWhileSignedOutStayOffAndStillReload)
{
	SearchView &view = OpenLoaded();
	controller->ShowOwn(true);
	ASSERT_TRUE(TickUntilLoaded());
	controller->ShowFavourite(true);
	ASSERT_TRUE(TickUntilLoaded());
	auto buttons = Access::Buttons(view);
	EXPECT_FALSE(buttons["own"]->GetToggleState());
	EXPECT_FALSE(buttons["favourites"]->GetToggleState());
	// The opening page and one reload for each filter, although neither filter was switched on.
	ASSERT_EQ(SearchQueries().size(), 3u);
	for (const auto &fields : SearchQueries())
	{
		EXPECT_EQ(fields.count("Category"), 0u);
		EXPECT_EQ(fields.at("Start"), "0");
	}
	// Selections while signed out are ignored.
	controller->Selected(1000, true);
	EXPECT_FALSE(buttons["delete"]->visible);
}

TEST_F(SaveBrowserControllerTest, TheFiltersExcludeEachOtherForASignedInUser)
{
	SignIn();
	SearchView &view = OpenLoaded();
	auto buttons = Access::Buttons(view);
	controller->ShowFavourite(true);
	ASSERT_TRUE(TickUntilLoaded());
	controller->ShowOwn(true);
	ASSERT_TRUE(TickUntilLoaded());
	EXPECT_TRUE(buttons["own"]->GetToggleState());
	EXPECT_FALSE(buttons["favourites"]->GetToggleState());
	std::vector<std::map<std::string, std::string>> queries = SearchQueries();
	ASSERT_EQ(queries.size(), 3u);
	// Query 0 is the opening page. Switching to one's own saves replaces the favourites, as there
	// is a single Category field for both.
	EXPECT_EQ(queries[1].at("Category"), "Favourites");
	EXPECT_EQ(queries[2].at("Category"), "by:sandy");
	controller->ChangeSort();
	ASSERT_TRUE(TickUntilLoaded());
	// The order travels inside the search text, even when nothing has been typed.
	EXPECT_EQ(SearchQueries().back().at("Search_Query"), "sort:date");
	EXPECT_TRUE(buttons["sort"]->GetToggleState());
	EXPECT_EQ(buttons["sort"]->GetText(), "By date");
}

TEST_F(SaveBrowserControllerTest, AClickedTileOpensItsPreviewAndAnOpenedSaveClosesTheBrowser)
{
	SearchView &view = OpenLoaded();
	std::vector<ui::SaveButton *> tiles = Access::Tiles(view);
	ASSERT_EQ(tiles.size(), 5u);
	// The bottom centre of the browser is darkened behind the preview: the page row's white text there.
	Engine().Tick();
	Engine().Draw();
	// Looks for the brightest blue value in a box of the page row and remembers where it is, so
	// the same pixel can be read again once the preview lies over it.
	size_t brightest = 0;
	for (int y = 404; y < 424; ++y)
	{
		for (int x = 204; x < 408; ++x)
		{
			size_t index = size_t(y * WINDOWW + x);
			brightest = (canvas->Pixels()[index] & 0xFF) > (canvas->Pixels()[brightest] & 0xFF) ? index : brightest;
		}
	}
	// The arithmetic further down starts from 255, so the pixel has to be pure white.
	ASSERT_EQ(canvas->Pixels()[brightest] & 0xFFFFFF, 0xFFFFFFu);
	Click(tiles[2]);
	// 255 × (255 − 150) / 255, give or take the blend's rounding.
	EXPECT_NEAR(int(canvas->Pixels()[brightest] & 0xFF), 105, 1);
	ASSERT_EQ(previewRequests.size(), 1u);
	// The saves are numbered from 1000, so the third tile is 1002.
	EXPECT_EQ(previewRequests[0].saveID, 1002);
	// The version of the listed record is the date asked for.
	EXPECT_EQ(previewRequests[0].saveDate, 3);
	EXPECT_FALSE(previewRequests[0].instant);
	EXPECT_EQ(Engine().GetTopWindow(), preview->GetView());

	// Closed without opening: back to the browser, which stays.
	preview->End(nullptr);
	// The end of the preview is taken up by the browser at its next tick, and so the checks come
	// after one.
	Engine().Tick();
	EXPECT_EQ(Engine().GetTopWindow(), &view);
	EXPECT_EQ(doneCount, 0);
	EXPECT_EQ(controller->GetLoadedSave(), nullptr);

	// With Ctrl held the preview opens the save at once.
	Engine().onKeyPress(LEFT_CTRL, 0, false, false, true, false);
	Click(Access::Tiles(view)[0]);
	Engine().onKeyRelease(LEFT_CTRL, 0, false, false, false, false);
	ASSERT_EQ(previewRequests.size(), 2u);
	EXPECT_TRUE(previewRequests[1].instant);
	SaveInfo chosen(1000, 1, 2, 3, 4, "sandy", "Save 1000");
	preview->End(&chosen);
	Engine().Tick();
	EXPECT_EQ(doneCount, 1);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	ASSERT_NE(controller->GetLoadedSave(), nullptr);
	// The controller keeps a copy: the preview's save lies on this test's stack and would be gone
	// when the game screen came for it.
	EXPECT_NE(controller->GetLoadedSave(), &chosen);
	EXPECT_EQ(controller->GetLoadedSave()->GetID(), 1000);
	controller->ReleaseLoadedSave();
	EXPECT_EQ(controller->GetLoadedSave(), nullptr);
}

TEST_F(SaveBrowserControllerTest, EscapeClosesTheBrowserWhichKeepsItsStateForTheNextOpening)
{
	SearchView &view = OpenLoaded(20, 100);
	controller->SetPage(2);
	ASSERT_TRUE(TickUntilLoaded());
	Key(ESCAPE);
	EXPECT_EQ(doneCount, 1);
	EXPECT_EQ(Engine().GetTopWindow(), screen);
	// Escape took the window off the screen without destroying it, so the same view can be shown
	// again with its page and tiles.
	view.MakeActiveWindow();
	Engine().Tick();
	EXPECT_EQ(Access::PageBox(view)->GetText(), "2");
	EXPECT_EQ(Access::Tiles(view).size(), 20u);
}

// One action on three selected saves: who does it, which button starts it, the prompt and task
// window it should show, and the requests it should send.
struct TaskCase
{
	const char *name;
	User::Elevation elevation;
	// Sets up the filters before the selection.
	bool favouritesFilter;
	// The button's key in the map of the view's buttons. Publishing and unpublishing share one
	// button, as do the two favourite actions.
	const char *button;
	// The prompt's title and message; none for the favourite actions, which ask nothing.
	const char *promptTitle;
	const char *promptMessage;
	const char *windowTitle;
	// The request path of each save's call, its id in place of %d.
	const char *path;
	// Whether the page is fetched again afterwards; the favourite actions leave the list as it is.
	bool reloads;
};

TEST_F(SaveBrowserControllerTest, TheSelectionsActionsCallTheServiceForEachSaveInTurn)
{
	const TaskCase cases[] = {
		{ "delete", User::ElevationModerator, false, "delete", "Delete saves",
			"Are you sure you want to delete 3 saves?", "Removing saves", "/Browse/Delete.json?ID=%d&Mode=Delete&Key=key",
			true },
		{ "unpublish", User::ElevationModerator, false, "publish", "Unpublish Saves",
			"Are you sure you want to unpublish 3 saves?", "Unpublishing Saves",
			"/Browse/Delete.json?ID=%d&Mode=Unpublish&Key=key", true },
		{ "favourite", User::ElevationNone, false, "favourite", nullptr, nullptr, "Favouring saves",
			"/Browse/Favourite.json?ID=%d&Key=key", false },
		{ "unfavourite", User::ElevationNone, true, "favourite", nullptr, nullptr, "Unfavouring saves",
			"/Browse/Favourite.json?ID=%d&Key=key&Mode=Remove", false },
	};
	// Routes without a query answer for whichever save is named, so the replies do not depend on
	// the ids or modes that are checked below.
	Route("/Browse/Delete.json", Reply(R"({"Status": 1})"));
	Route("/Browse/Favourite.json", Reply(R"({"Status": 1})"));
	for (const TaskCase &row : cases)
	{
		// Each row starts with a browser of its own, so no filter or selection is carried over.
		// Open makes the next controller.
		delete controller;
		controller = nullptr;
		SignIn(row.elevation);
		SearchView &view = OpenLoaded();
		// While the favourites are shown, the favourite button removes saves from them instead of
		// adding them.
		if (row.favouritesFilter)
		{
			controller->ShowFavourite(true);
			ASSERT_TRUE(TickUntilLoaded());
		}
		for (int id : { 1000, 1001, 1002 })
		{
			controller->Selected(id, true);
		}
		auto buttons = Access::Buttons(view);
		ASSERT_TRUE(buttons[row.button]->visible) << row.name;
		ASSERT_TRUE(buttons[row.button]->enabled) << row.name;
		size_t searches = RequestsFor("/Browse.json").size();
		// The log of requests grows through all the rows, so this row's calls are those from here
		// on.
		size_t before = Requests().size();
		Click(buttons[row.button]);
		if (row.promptTitle)
		{
			EXPECT_NE(dynamic_cast<ConfirmPrompt *>(Engine().GetTopWindow()), nullptr) << row.name;
			EXPECT_EQ(TopWindowText(), std::string(row.promptTitle) + "|" + row.promptMessage + "|") << row.name;
			Engine().Tick();
			Key(RETURN);
		}
		auto *taskWindow = dynamic_cast<TaskWindow *>(Engine().GetTopWindow());
		ASSERT_NE(taskWindow, nullptr) << row.name;
		// Only the beginning is compared, since the task window's text goes on after its title.
		EXPECT_EQ(TopWindowText().rfind(row.windowTitle, 0), 0u) << row.name << ": " << TopWindowText();
		ASSERT_TRUE(TickUntil([&] { return Engine().GetTopWindow() == &view; })) << row.name;
		std::vector<std::string> calls;
		for (size_t index = before; index < Requests().size(); ++index)
		{
			std::string path = Requests()[index]["path"].asString();
			// The tags are fetched by the browser itself and are no part of the action.
			if (path.rfind("/Browse/", 0) == 0 && path.rfind("/Browse/Tags.json", 0) != 0)
			{
				calls.push_back(path);
			}
		}
		std::vector<std::string> expected;
		for (int id : { 1000, 1001, 1002 })
		{
			char path[128];
			// The row's path serves as the format and must hold exactly one %d. For 1001 the
			// favourite row gives "/Browse/Favourite.json?ID=1001&Key=key".
			std::snprintf(path, sizeof(path), row.path, id);
			expected.push_back(path);
		}
		// Compared as lists, so the order of the calls matters as well as their number.
		EXPECT_EQ(calls, expected) << row.name;
		if (row.reloads)
		{
			ASSERT_TRUE(TickUntil([&] { return RequestsFor("/Browse.json").size() > searches; })) << row.name;
		}
		else
		{
			// A few frames give an unwanted reload the chance to show itself.
			TickFrames(5);
			EXPECT_EQ(RequestsFor("/Browse.json").size(), searches) << row.name;
		}
		ASSERT_TRUE(TickUntilLoaded());
		// Every way ends with an empty selection and the page row back.
		EXPECT_FALSE(buttons["delete"]->visible) << row.name;
	}
}

TEST_F(SaveBrowserControllerTest, APromptAsksAboutOneSaveInTheSingular)
{
	SignIn(User::ElevationAdmin);
	SearchView &view = OpenLoaded();
	controller->Selected(1004, true);
	Click(Access::Buttons(view)["delete"]);
	EXPECT_EQ(TopWindowText(), "Delete saves|Are you sure you want to delete 1 save?|");
	Engine().Tick();
	Key(ESCAPE);
	Engine().Tick();
	EXPECT_EQ(Engine().GetTopWindow(), &view);
	// No save is selected again before this click, so the prompt also shows that the refusal above
	// left the selection as it was.
	Click(Access::Buttons(view)["publish"]);
	// One published save selected: the button offers to unpublish it.
	EXPECT_EQ(TopWindowText(), "Unpublish Saves|Are you sure you want to unpublish 1 save?|");
}

TEST_F(SaveBrowserControllerTest, AFailingDeletionStopsThereShowsWhyAndReloads)
{
	SignIn(User::ElevationModerator);
	Route("/Browse/Delete.json", Reply(R"({"Status": 1})"));
	// The route with the full query is preferred to the general one, so 1000 is deleted and 1001
	// refused.
	Route("/Browse/Delete.json?ID=1001&Mode=Delete&Key=key", Reply(R"({"Status": 0, "Error": "Not yours"})"));
	SearchView &view = OpenLoaded();
	for (int id : { 1000, 1001, 1002 })
	{
		controller->Selected(id, true);
	}
	Click(Access::Buttons(view)["delete"]);
	Engine().Tick();
	Key(RETURN);
	auto *taskWindow = dynamic_cast<TaskWindow *>(Engine().GetTopWindow());
	ASSERT_NE(taskWindow, nullptr);
	ASSERT_TRUE(TickUntil([&] { return dynamic_cast<ErrorMessage *>(Engine().GetTopWindow()) != nullptr; }));
	EXPECT_EQ(TopWindowText(), "Error|Failed to delete [1001]: Not yours|");
	// One of three saves was done when the task stopped: 100 / 3 gives 33. The task window is
	// still there beneath the dialog.
	EXPECT_EQ(taskWindow->GetProgressText(), "33%");
	std::vector<Json::Value> deletions = RequestsFor("/Browse/Delete.json");
	// Two requests for three selected saves: 1002 is not asked for after the failure.
	ASSERT_EQ(deletions.size(), 2u);
	EXPECT_EQ(QueryFields(deletions[1]["path"].asString())["ID"], "1001");
	// The reload at the start, and the one the task asks for, which starts once the browser ticks again.
	Engine().Tick();
	Key(RETURN);
	// The page that OpenLoaded fetched is the first of the three.
	ASSERT_TRUE(TickUntil([&] { return RequestsFor("/Browse.json").size() == 3; }));
	EXPECT_EQ(Engine().GetTopWindow(), &view);
}

TEST_F(SaveBrowserControllerTest, PublishingAskedForAMixedSelectionNamesTheSaveThatFailed)
{
	SignIn(User::ElevationModerator);
	std::vector<ListedSave> saves = NumberedSaves(2);
	// One published and one unpublished save: the button then offers to publish, and the prompt
	// counts both.
	saves[1].published = false;
	ServeSaves(saves, 2);
	// A refusal without an Error text, so the message below is the action's own.
	Route("/Browse/View.json", Reply(R"({"Status": 0})"));
	SearchView &view = Open();
	ASSERT_TRUE(TickUntilLoaded());
	controller->Selected(1000, true);
	controller->Selected(1001, true);
	ui::Button *publish = Access::Buttons(view)["publish"];
	EXPECT_EQ(publish->GetText(), "Publish");
	Click(publish);
	EXPECT_EQ(TopWindowText(), "Publish Saves|Are you sure you want to publish 2 saves?|");
	Engine().Tick();
	Key(RETURN);
	ASSERT_TRUE(TickUntil([&] { return dynamic_cast<ErrorMessage *>(Engine().GetTopWindow()) != nullptr; }));
	EXPECT_EQ(TopWindowText(), "Error|Failed to publish [1000], is this save yours?|");
	std::vector<Json::Value> calls = RequestsFor("/Browse/View.json");
	// The first save already fails, so there is no request for 1001. Publishing posts a form to
	// the save's page, unlike unpublishing, which goes through the delete path.
	ASSERT_EQ(calls.size(), 1u);
	ASSERT_EQ(calls[0]["form"].size(), 1u);
	EXPECT_EQ(calls[0]["form"][0]["name"].asString(), "ActionPublish");
}
}

namespace
{
// One action that the service fails on its first save. The route is used twice: to place the reply
// and to count the calls it received.
struct TaskFailureCase
{
	const char *name;
	User::Elevation elevation;
	bool favouritesFilter;
	const char *button;
	bool prompt;
	const char *route;
	Json::Value reply;
	// The error dialog's message.
	const char *message;
};

TEST_F(SaveBrowserControllerTest, EachActionStopsAtTheFirstFailureWithItsOwnText)
{
	const Json::Value refusal = Reply(R"({"Status": 0, "Error": "Gone fishing"})");
	const TaskFailureCase cases[] = {
		{ "delete", User::ElevationModerator, false, "delete", true, "/Browse/Delete.json", refusal,
			"Failed to delete [1000]: Gone fishing" },
		{ "unpublish", User::ElevationModerator, false, "publish", true, "/Browse/Delete.json", refusal,
			"Failed to unpublish [1000]: Gone fishing" },
		{ "favourite", User::ElevationNone, false, "favourite", false, "/Browse/Favourite.json", refusal,
			"Failed to favourite [1000]: Gone fishing" },
		{ "unfavourite", User::ElevationNone, true, "favourite", false, "/Browse/Favourite.json", refusal,
			"Failed to unfavourite [1000]: Gone fishing" },
		{ "favourite, server error", User::ElevationNone, false, "favourite", false, "/Browse/Favourite.json",
			Reply("", 0, 500), "Failed to favourite [1000]: HTTP Error 500" },
		{ "delete, not JSON", User::ElevationAdmin, false, "delete", true, "/Browse/Delete.json", Reply("gone"),
			"Failed to delete [1000]: Could not read response: " },
	};
	for (const TaskFailureCase &row : cases)
	{
		delete controller;
		controller = nullptr;
		// Both routes are cleared so that a reply from an earlier row can't answer this one.
		routes.removeMember("/Browse/Delete.json");
		routes.removeMember("/Browse/Favourite.json");
		Route(row.route, row.reply);
		SignIn(row.elevation);
		SearchView &view = OpenLoaded();
		if (row.favouritesFilter)
		{
			controller->ShowFavourite(true);
			ASSERT_TRUE(TickUntilLoaded()) << row.name;
		}
		controller->Selected(1000, true);
		controller->Selected(1001, true);
		// Earlier rows may have called the same route, so the count is compared with this start.
		size_t calls = RequestsFor(row.route).size();
		Click(Access::Buttons(view)[row.button]);
		if (row.prompt)
		{
			Key(RETURN);
		}
		auto *taskWindow = dynamic_cast<TaskWindow *>(Engine().GetTopWindow());
		ASSERT_NE(taskWindow, nullptr) << row.name;
		ASSERT_TRUE(TickUntil([&] { return dynamic_cast<ErrorMessage *>(Engine().GetTopWindow()) != nullptr; }))
			<< row.name;
		std::string expected = std::string("Error|") + row.message;
		// The comparison stops at the end of the expected text, because the reply that is not JSON
		// adds the parser's own words after it.
		EXPECT_EQ(TopWindowText().rfind(expected, 0), 0u) << row.name << ": " << TopWindowText();
		EXPECT_EQ(taskWindow->GetProgressText(), "0%") << row.name;
		// One call for two selected saves: 1001 is left alone after 1000 has failed, and the
		// progress has not moved from 0%.
		EXPECT_EQ(RequestsFor(row.route).size(), calls + 1) << row.name;
		// Return closes the dialog, and the task window has to follow by itself before the browser
		// is on top again.
		Key(RETURN);
		ASSERT_TRUE(TickUntil([&] { return Engine().GetTopWindow() == &view; })) << row.name;
	}
}
}
