// The browser's model against the loopback service: the page count in every mode, the search request built
// from page, query, sort and filters, failures and answers of any shape, the popular tags fetched once, the
// selection, fetches refused while one runs, and the destructor that waits for its fetches.
#include "SaveBrowserTestSupport.h"

#include <chrono>

namespace
{
using namespace browser_test;

// A model with the browser's window as its one observer; the model goes first.
struct Browser
{
	// Members are destroyed in reverse order of declaration, so keeping the view above the model
	// means the view is still alive while the model, which was given its address, shuts down.
	SearchView view;
	SearchModel model;
	Browser()
	{
		model.AddObserver(&view);
	}
};

class SaveBrowserModelTest : public SaveBrowserTest
{
protected:
	// Calls Update before each look at the loaded flag, on the test's own thread. The callers
	// assert on the result, because checks made after a timeout would read a half-finished model.
	bool WaitUntilLoaded(SearchModel &model)
	{
		return fake_service::WaitFor(
			[&] {
				model.Update();
				return model.GetSavesLoaded();
			},
			std::chrono::seconds(10));
	}
};

struct PageCountCase
{
	int total;
	const char *query;
	const char *sort;
	bool own;
	int pages;
};

TEST_F(SaveBrowserModelTest, PageCountsFollowTheTotalAndTheFrontPageGetsOneMore)
{
	// The rows with the own filter need a user, since without one the search request carries no
	// category.
	SignIn();
	// A page holds twenty saves and a started page counts: 41 gives 3, 40 gives 2, 21 gives 2. An
	// empty query sorted by "best" without the own filter is the front page and gets one more, so
	// 41 gives 4 and 40 gives 3. A total of 0 there gives 1, not 2.
	const PageCountCase cases[] = {
		{ 41, "", "best", false, 4 },
		{ 41, "fire", "best", false, 3 },
		{ 41, "", "new", false, 3 },
		{ 41, "", "best", true, 3 },
		{ 40, "", "best", false, 3 },
		{ 40, "fire", "best", false, 2 },
		{ 21, "fire", "best", false, 2 },
		{ 20, "fire", "best", false, 1 },
		{ 1, "fire", "best", false, 1 },
		{ 0, "", "best", false, 1 },
		{ 0, "fire", "best", false, 1 },
		{ 0, "", "new", true, 1 },
		// Counts the server should never send still give at least one page.
		{ -45, "", "best", false, 1 },
		{ -45, "fire", "best", false, 1 },
	};
	for (const PageCountCase &row : cases)
	{
		// One save is served whatever the total says, so the page count has to come from the
		// answer's Count and not from the length of its list.
		ServeSaves(NumberedSaves(1), row.total);
		Browser browser;
		// Sort and filters go in before the fetch starts, because the model ignores changes to
		// them while one runs.
		browser.model.SetSort(row.sort);
		browser.model.SetShowOwn(row.own);
		ASSERT_TRUE(browser.model.UpdateSaveList(1, ByteString(row.query).DecodeUtf8(true)));
		ASSERT_TRUE(WaitUntilLoaded(browser.model));
		EXPECT_EQ(browser.model.GetPageCount(), row.pages)
			<< row.total << " \"" << row.query << "\" " << row.sort << " own " << row.own;
	}
}

TEST_F(SaveBrowserModelTest, AHugeTotalGivesAHugePageCount)
{
	// The largest 32-bit int: rounding up by adding 19 before dividing would overflow it. The
	// quotient is 107374182, and the check accepts that or more.
	ServeSaves(NumberedSaves(1), 2147483647);
	Browser browser;
	browser.model.UpdateSaveList(1, "fire");
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
	EXPECT_GE(browser.model.GetPageCount(), 2147483647 / 20);
}

struct QueryCase
{
	int page;
	const char *query;
	const char *sort;
	bool own;
	bool favourite;
	bool signedIn;
	std::map<std::string, std::string> fields;
};

TEST_F(SaveBrowserModelTest, TheSearchRequestCarriesPageQuerySortAndCategory)
{
	// Start is the page less one, times twenty, so page 3 starts at 40. Sorting by "new" adds
	// "sort:date" to the query, after a space if there is text and alone if not. With both filters
	// on, the own filter wins and the category is "by:sandy".
	const QueryCase cases[] = {
		{ 1, "", "best", false, false, false, { { "Start", "0" }, { "Count", "20" } } },
		{ 3, "fire", "best", false, false, false, { { "Start", "40" }, { "Count", "20" }, { "Search_Query", "fire" } } },
		{ 1, "fire", "new", false, false, false,
			{ { "Start", "0" }, { "Count", "20" }, { "Search_Query", "fire sort:date" } } },
		{ 2, "", "new", false, false, false, { { "Start", "20" }, { "Count", "20" }, { "Search_Query", "sort:date" } } },
		{ 1, "", "best", true, false, true, { { "Start", "0" }, { "Count", "20" }, { "Category", "by:sandy" } } },
		// Nobody to list the saves of: no category at all.
		{ 1, "", "best", true, false, false, { { "Start", "0" }, { "Count", "20" } } },
		{ 1, "", "best", false, true, true, { { "Start", "0" }, { "Count", "20" }, { "Category", "Favourites" } } },
		{ 1, "", "best", true, true, true, { { "Start", "0" }, { "Count", "20" }, { "Category", "by:sandy" } } },
		{ 1, "user:sandy", "best", false, false, false,
			{ { "Start", "0" }, { "Count", "20" }, { "Search_Query", "user:sandy" } } },
	};
	ServeSaves(NumberedSaves(1), 1);
	for (const QueryCase &row : cases)
	{
		// The signed-in user lives in the shared client and outlasts a row, so each row starts
		// signed out.
		Client::Instance().SetSignedInUser(User());
		if (row.signedIn)
		{
			SignIn();
		}
		// The service's log grows over the whole table, so a row is judged by what it adds.
		size_t before = RequestsFor("/Browse.json").size();
		Browser browser;
		browser.model.SetSort(row.sort);
		browser.model.SetShowOwn(row.own);
		browser.model.SetShowFavourite(row.favourite);
		ASSERT_TRUE(browser.model.UpdateSaveList(row.page, ByteString(row.query).DecodeUtf8(true)));
		ASSERT_TRUE(WaitUntilLoaded(browser.model));
		std::vector<Json::Value> searches = RequestsFor("/Browse.json");
		// A copy, as the row is const. The emplace below fills in an empty query where the row
		// names none and leaves a given one, such as "fire", alone.
		std::map<std::string, std::string> fields = row.fields;
		// The query field is always sent, empty when there is nothing to look for.
		fields.emplace("Search_Query", "");
		ASSERT_EQ(searches.size(), before + 1);
		const Json::Value &request = searches.back();
		// Whole maps are compared, so a field too many fails as well, such as a category sent
		// while signed out.
		EXPECT_EQ(QueryFields(request["path"].asString()), fields) << request["path"].asString();
		EXPECT_EQ(request["headers"].isMember("x-auth-user-id"), row.signedIn) << request["path"].asString();
		if (row.signedIn)
		{
			// Both values come from SignIn. The session key header carries the user's SessionID,
			// "sid", and not the SessionKey, "key".
			EXPECT_EQ(request["headers"]["x-auth-user-id"].asString(), "42");
			EXPECT_EQ(request["headers"]["x-auth-session-key"].asString(), "sid");
		}
	}
}

struct FailureCase
{
	const char *name;
	Json::Value reply;
	// The start of the model's error text; empty for none.
	std::string error;
};

TEST_F(SaveBrowserModelTest, FailedAndOddAnswersEndInAnEmptyPageWithTheirText)
{
	// The body itself is a good list of three saves, so the failure comes from the answer breaking
	// off and not from its content.
	Json::Value cut = Reply(SavesBody(NumberedSaves(3), 3));
	cut["cut_after"] = 10;
	const FailureCase cases[] = {
		{ "server error", Reply("", 0, 500), "HTTP Error 500" },
		{ "empty body", Reply(""), "HTTP Error" },
		{ "not JSON", Reply("<html>busy</html>"), "Could not read response: " },
		{ "cut short", cut, "HTTP Error 600" },
		{ "refusal without a reason", Reply(R"({"Status": 0})"), "" },
		{ "refusal with a reason", Reply(R"({"Status": 0, "Error": "Search is resting"})"), "Search is resting" },
		{ "no saves matched", Reply(R"({"Count": 0, "Saves": []})"), "" },
		{ "saves of the wrong type", Reply(R"({"Count": 4, "Saves": "four"})"), "" },
		{ "a save of the wrong shape", Reply(R"({"Count": 1, "Saves": [{"ID": "one", "Name": 7}]})"), "" },
		{ "a count too large for a number", Reply(R"({"Count": 99999999999999, "Saves": []})"), "" },
		{ "a negative count", Reply(R"({"Count": -7, "Saves": []})"), "" },
		{ "an array", Reply(R"([1, 2, 3])"), "" },
	};
	for (const FailureCase &row : cases)
	{
		Route("/Browse.json", row.reply);
		Browser browser;
		// A query keeps this off the front page, so no tags are asked for and the search is the
		// one fetch under test.
		browser.model.UpdateSaveList(1, "fire");
		// A failed fetch must still count as loaded, or the model would go on refusing new ones.
		ASSERT_TRUE(WaitUntilLoaded(browser.model)) << row.name;
		EXPECT_TRUE(browser.model.GetSaveList().empty()) << row.name;
		EXPECT_GE(browser.model.GetPageCount(), 1) << row.name;
		std::string error = browser.model.GetLastError().EncodeUtf8();
		if (row.error.empty())
		{
			// Only the reasons that the client could name are shown.
			EXPECT_TRUE(error.empty() || error.rfind("Could not read response: ", 0) == 0) << row.name << ": " << error;
		}
		else
		{
			// Searching backwards from position 0 can match at the start alone, so this tests for
			// a prefix and lets the model add details after it.
			EXPECT_EQ(error.rfind(row.error, 0), 0u) << row.name << ": " << error;
		}
		// This view is not shown or ticked by an engine here, so its status text must have come
		// through the model's calls to its observer.
		EXPECT_EQ(Access::Status(browser.view).EncodeUtf8(),
			"\bo" + (error.empty() ? std::string("No saves found") : error))
			<< row.name;
	}
}

TEST_F(SaveBrowserModelTest, AFetchRunningRefusesNewFetchesAndFilterChanges)
{
	// The half-second delay keeps the first fetch running while the refused calls below are made.
	ServeSaves(NumberedSaves(3), 3, 0.5);
	Browser browser;
	ASSERT_TRUE(browser.model.UpdateSaveList(1, String()));
	EXPECT_FALSE(browser.model.UpdateSaveList(2, "fire"));
	browser.model.SetSort("new");
	browser.model.SetShowOwn(true);
	browser.model.SetShowFavourite(true);
	// The setters refuse silently, so the proof is that page, query, sort and filters still have
	// the values the first fetch began with.
	EXPECT_EQ(browser.model.GetPageNum(), 1);
	EXPECT_EQ(browser.model.GetLastQuery(), String());
	EXPECT_EQ(browser.model.GetSort(), "best");
	EXPECT_FALSE(browser.model.GetShowOwn());
	EXPECT_FALSE(browser.model.GetShowFavourite());
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
	EXPECT_EQ(browser.model.GetSaveList().size(), 3u);
	// A single request shows that the refused fetch was dropped, not queued to run later.
	EXPECT_EQ(RequestsFor("/Browse.json").size(), 1u);
	EXPECT_TRUE(browser.model.UpdateSaveList(2, "fire"));
}

TEST_F(SaveBrowserModelTest, TheTagsAreFetchedForTheFrontPageOnceTheyHaveArrived)
{
	ServeSaves(NumberedSaves(3), 3);
	Route("/Browse/Tags.json", Reply("", 0, 500));
	Browser browser;
	// Not the front page: no tags wanted.
	browser.model.UpdateSaveList(1, "fire");
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
	EXPECT_FALSE(browser.model.GetShowTags());
	EXPECT_TRUE(RequestsFor("/Browse/Tags.json").empty());

	// A failed fetch leaves no tags and nothing to see; the next front page asks again.
	browser.model.UpdateSaveList(1, String());
	// Checked before the answer is in: whether tags are wanted is settled when the fetch starts.
	EXPECT_TRUE(browser.model.GetShowTags());
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
	// The failing request has to be in the log before the good tags are scripted, or the first
	// fetch might already receive them.
	ASSERT_TRUE(fake_service::WaitFor([&] { return RequestsFor("/Browse/Tags.json").size() == 1; },
		std::chrono::seconds(10)));
	ServeTags({ { "fire", 30 }, { "water", 12 } });
	ASSERT_TRUE(fake_service::WaitFor(
		[&] {
			browser.model.Update();
			// Asks again once the saves are in and the tags are still missing. The tags travel in
			// a request of their own, so several rounds may pass, and the count below is therefore
			// a minimum of two.
			if (browser.model.GetSavesLoaded() && browser.model.GetTagList().empty())
			{
				browser.model.UpdateSaveList(1, String());
			}
			return !browser.model.GetTagList().empty();
		},
		std::chrono::seconds(10)));
	EXPECT_EQ(browser.model.GetTagList(), (std::vector<SearchModel::Tag>{ { "fire", 30 }, { "water", 12 } }));
	size_t tagFetches = RequestsFor("/Browse/Tags.json").size();
	EXPECT_GE(tagFetches, 2u);
	EXPECT_EQ(RequestsFor("/Browse/Tags.json").front()["path"].asString(), "/Browse/Tags.json?Start=0&Count=24");

	// The loop can end with a saves fetch still running, which would make the model refuse page 2.
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
	browser.model.UpdateSaveList(2, String());
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
	browser.model.UpdateSaveList(1, String());
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
	// Coming back to the front page sends no further tag request, as the list that arrived is
	// kept.
	EXPECT_EQ(RequestsFor("/Browse/Tags.json").size(), tagFetches);
}

TEST_F(SaveBrowserModelTest, TheSelectionHoldsEachIdOnceAndEveryFetchEmptiesIt)
{
	ServeSaves(NumberedSaves(3), 3);
	Browser browser;
	browser.model.SelectSave(7);
	browser.model.SelectSave(3);
	browser.model.SelectSave(7);
	// Selecting 7 a second time adds nothing and does not move it, so the order of first selection
	// stays.
	EXPECT_EQ(browser.model.GetSelected(), (std::vector<int>{ 7, 3 }));
	browser.model.DeselectSave(9);
	browser.model.DeselectSave(7);
	EXPECT_EQ(browser.model.GetSelected(), (std::vector<int>{ 3 }));
	browser.model.UpdateSaveList(1, String());
	// Checked without waiting: the selection is emptied when the fetch starts, not when its answer
	// arrives. Selecting stays possible meanwhile, unlike changing the filters.
	EXPECT_TRUE(browser.model.GetSelected().empty());
	browser.model.SelectSave(5);
	browser.model.ClearSelected();
	EXPECT_TRUE(browser.model.GetSelected().empty());
	ASSERT_TRUE(WaitUntilLoaded(browser.model));
}

TEST_F(SaveBrowserModelTest, TheChosenSaveIsTheModelsOwnCopy)
{
	SearchModel model;
	auto chosen = std::make_unique<SaveInfo>(77, 1, 2, 3, 4, "sandy", "Bridge");
	model.SetLoadedSave(chosen.get());
	// The original is destroyed before the model is read, so a model that had kept just the
	// pointer would be reading freed memory.
	chosen.reset();
	ASSERT_NE(model.GetLoadedSave(), nullptr);
	EXPECT_EQ(model.GetLoadedSave()->GetID(), 77);
	EXPECT_EQ(model.GetLoadedSave()->GetName(), "Bridge");
	model.SetLoadedSave(nullptr);
	EXPECT_EQ(model.GetLoadedSave(), nullptr);
}

// The answers are held: the model is deleted while both fetches still wait, and only returns once they ended.
TEST_F(SaveBrowserModelTest, TheDestructorWaitsForTheFetchesStillRunning)
{
	constexpr double HELD = 0.6;
	ServeSaves(NumberedSaves(3), 3, HELD);
	ServeTags({ { "fire", 3 } }, HELD);
	auto browser = std::make_unique<Browser>();
	browser->model.UpdateSaveList(1, String());
	// Both the saves and the tags request must have reached the service before the clock starts,
	// otherwise there might be no held fetch to wait for.
	ASSERT_TRUE(WaitForRequests(2));
	auto start = std::chrono::steady_clock::now();
	browser.reset();
	auto waited = std::chrono::steady_clock::now() - start;
	// Half of the 0.6 seconds held, because part of the delay has already passed by the time both
	// requests are seen and the clock starts.
	EXPECT_GE(waited, std::chrono::milliseconds(300));
}
}
