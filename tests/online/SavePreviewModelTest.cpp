// The save preview's downloads against the loopback service: the addresses and session headers, the record and
// comment tables with answers of every shape, the placeholder for a save the service does not have, comment
// paging, favourites, and ticks that never wait for an answer.
#include "SavePreviewSupport.h"

#include "client/SaveInfo.h"

#include <chrono>

namespace
{
using namespace preview_test;
using Access = PreviewViewTestAccess;

std::string Header(const Json::Value &request, const char *name)
{
	return request["headers"].get(name, "<none>").asString();
}

struct AddressCase
{
	int date;
	bool instant;
	bool signedIn;
	// Every request the case may make, in any order. The second is the record's address, which
	// also names the case in failure messages.
	std::vector<std::string> paths;
};

TEST_F(SavePreviewTest, AsksForTheSaveItsRecordAndItsCommentsWithTheSessionWhereNeeded)
{
	const AddressCase cases[] = {
		{ 0, false, false, { "/1234.qzs", "/Browse/View.json?ID=1234", "/Browse/Comments.json?ID=1234&Start=0&Count=20" } },
		{ 7, false, true,
			{ "/1234_7.qzs", "/Browse/View.json?ID=1234&Date=7", "/Browse/Comments.json?ID=1234&Start=0&Count=20" } },
		{ 0, true, true, { "/1234.qzs", "/Browse/View.json?ID=1234" } },
	};
	for (const AddressCase &item : cases)
	{
		SCOPED_TRACE(item.paths[1]);
		// The log gathers requests over all cases, so without this the earlier ones would be
		// counted again.
		std::filesystem::remove(log);
		Serve({ { "/1234_7.qzs", BytesReply(SaveBytes(20, 12)) } });
		if (item.signedIn)
		{
			SignIn();
		}
		Open(SAVE_ID, item.date, item.instant);
		// Having the save is not enough: the comments may still be on their way, so the wait also
		// covers the number of requests. Additional ones would show in the comparison.
		ASSERT_TRUE(TickUntil([&] { return controller->GetSaveInfo() && controller->GetSaveInfo()->GetGameSave() &&
										   Requests().size() >= item.paths.size(); }));
		std::vector<std::string> seen = Paths();
		// The downloads run side by side and may reach the service in any order, so both lists are
		// sorted.
		std::sort(seen.begin(), seen.end());
		std::vector<std::string> expected = item.paths;
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(seen, expected);
		for (const Json::Value &request : Requests())
		{
			bool data = request["path"].asString().ends_with(".qzs");
			// The condition reads (data || signedIn) ? ... : .... Save data goes out with none of
			// these headers. The other requests carry the user's ID and session key when signed
			// in, and a plain "0" as the user when signed out.
			EXPECT_EQ(Header(request, "x-auth-user"), data || item.signedIn ? "<none>" : "0");
			EXPECT_EQ(Header(request, "x-auth-user-id"), data || !item.signedIn ? "<none>" : "7");
			EXPECT_EQ(Header(request, "x-auth-session-key"), data || !item.signedIn ? "<none>" : "sid");
		}
		// An instant preview closes itself as soon as the save is there, asking to open it.
		EXPECT_EQ(controller->HasExited, item.instant);
		EXPECT_EQ(done, item.instant ? 1 : 0);
		EXPECT_EQ(openRequestedWhenDone, item.instant);
		delete controller;
		controller = nullptr;
		// The counter and the session outlast the controller and are put back by hand, or the next
		// case would begin with them.
		done = 0;
		Client::Instance().SetSignedInUser(User());
	}
}

TEST_F(SavePreviewTest, TheCommentCountGivesTwentyCommentsAPageAndAtLeastOnePage)
{
	// Twenty to a page, rounded up: 20 comments fill one page, 21 need a second, and 200001 need
	// 10001. No comments, or a negative count, still give one page.
	const std::pair<int, int> cases[] = { { 0, 1 }, { 20, 1 }, { 21, 2 }, { 40, 2 }, { 200001, 10001 }, { -5, 1 } };
	for (auto [comments, pages] : cases)
	{
		SCOPED_TRACE(comments);
		Json::Value changes;
		changes["Comments"] = comments;
		Serve({ { "/Browse/View.json", JsonReply(Record(changes)) } });
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		EXPECT_EQ(PreviewControllerTestAccess::Model(*controller).GetCommentsPageCount(), pages);
		EXPECT_EQ(Access::Page(view)->GetText(), String::Build("Page 1 of ", pages));
		delete controller;
		controller = nullptr;
	}
}

TEST_F(SavePreviewTest, PagesTurnOnlyWithinTheCountAndOnlyOnceThePageHasArrived)
{
	Json::Value changes;
	// 45 comments make three pages: 20, 20 and 5.
	changes["Comments"] = 45;
	Serve({ { "/Browse/View.json", JsonReply(Record(changes)) } });
	PreviewView &view = Open();
	PreviewModel &model = PreviewControllerTestAccess::Model(*controller);
	ASSERT_TRUE(TickUntilReady());
	// The first page of comments has to be in, since a page on its way blocks turning and would
	// hide the reason for the refusal below.
	ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
	EXPECT_FALSE(controller->PrevCommentPage());
	for (int page = 2; page <= 3; ++page)
	{
		ASSERT_TRUE(controller->NextCommentPage());
		// The label changes with the turn itself, before the new page's comments have arrived.
		EXPECT_EQ(Access::Page(view)->GetText(), String::Build("Page ", page, " of 3"));
		// A page on its way stops every other turn, and asking again sends nothing.
		EXPECT_FALSE(controller->NextCommentPage());
		EXPECT_FALSE(controller->PrevCommentPage());
		ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
	}
	EXPECT_FALSE(controller->NextCommentPage());
	// Page 2 starts at comment 20 and page 3 at 40. One request for each, and three in all with
	// the first page, show that the refused turns sent nothing.
	EXPECT_EQ(RequestsTo("/Browse/Comments.json?ID=1234&Start=20&Count=20"), 1);
	EXPECT_EQ(RequestsTo("/Browse/Comments.json?ID=1234&Start=40&Count=20"), 1);
	int commentPages = 0;
	for (const std::string &path : Paths())
	{
		commentPages += path.starts_with("/Browse/Comments.json");
	}
	EXPECT_EQ(commentPages, 3);
}

struct FailureCase
{
	// The address whose answer is replaced; the others keep the fixture's usual ones.
	const char *path;
	Json::Value reply;
	const char *text;
};

TEST_F(SavePreviewTest, ARecordOrSaveThatCannotBeHadEndsThePreviewWithItsText)
{
	// Three kinds of failure: an HTTP error, a success with an empty body, reported as 603, and a
	// body that is no usable record. The last includes valid JSON that is not an object, and a tag
	// that is itself a list.
	const FailureCase cases[] = {
		{ "/Browse/View.json", TextReply("", 404), "HTTP Error 404: Not Found" },
		{ "/Browse/View.json", TextReply(""), "HTTP Error 603: Malformed Response" },
		{ "/Browse/View.json", TextReply("{\"ID\": \"twelve\"}"), "Could not parse save info" },
		{ "/Browse/View.json", TextReply("{\"Tags\": [1, [2]]}"), "Could not parse save info" },
		{ "/Browse/View.json", TextReply("not json at all"), "Could not parse save info" },
		{ "/Browse/View.json", TextReply("[1, 2, 3]"), "Could not parse save info" },
		{ "/Browse/View.json", TextReply("\"a string\""), "Could not parse save info" },
		{ "/1234.qzs", TextReply("", 500), "HTTP Error 500: Internal Server Error" },
		{ "/1234.qzs", TextReply(""), "HTTP Error 603: Malformed Response" },
	};
	for (const FailureCase &item : cases)
	{
		SCOPED_TRACE(item.reply.toStyledString());
		Serve({ { item.path, item.reply } });
		PreviewView &view = Open();
		std::string shown;
		// Has to be in place before the ticks, because the error dialog comes up while they run.
		// Its texts are read from shown afterwards.
		AnswerBlockingDialog(shown);
		ASSERT_TRUE(TickUntil([&] { return done == 1; }));
		// The view is read before the controller is deleted below; it has closed by now but must
		// still exist.
		EXPECT_EQ(Access::LoadError(view).EncodeUtf8(), item.text);
		EXPECT_NE(shown.find(std::string("Error loading save|") + item.text + "|"), std::string::npos) << shown;
		EXPECT_TRUE(controller->HasExited);
		EXPECT_FALSE(openRequestedWhenDone);
		EXPECT_EQ(Engine().GetTopWindow(), screen);
		delete controller;
		controller = nullptr;
		done = 0;
	}
}

TEST_F(SavePreviewTest, RecordsOfAnyShapeThatParseAreShownWithMissingKeysAsZero)
{
	// A missing key, a negative number and a list that is no list are all accepted, and a number
	// can stand for the name. None of them may end the preview as a record that fails to parse
	// does.
	const std::pair<const char *, const char *> cases[] = {
		{ "{}", "\bgViews:\bw 0" },
		{ R"({"ID": 1234, "Views": -12, "Comments": -3, "ScoreUp": -5, "ScoreDown": 2147483647})", "\bgViews:\bw -12" },
		{ R"({"ID": 1234, "Views": 9, "Tags": "not a list", "Name": 5})", "\bgViews:\bw 9" },
	};
	for (auto [body, views] : cases)
	{
		SCOPED_TRACE(body);
		Serve({ { "/Browse/View.json", TextReply(body) } });
		PreviewView &view = Open();
		ASSERT_TRUE(TickUntilReady());
		EXPECT_EQ(Access::Views(view)->GetText().EncodeUtf8(), views);
		EXPECT_FALSE(controller->HasExited);
		EXPECT_EQ(Engine().GetTopWindow(), &view);
		// Also paints the odd votes, -5 up and 2147483647 down, which the checks on the texts do
		// not touch.
		Engine().Draw();
		delete controller;
		controller = nullptr;
	}
}

TEST_F(SavePreviewTest, BytesThatAreNoSaveKeepTheRecordButCannotBeOpened)
{
	Serve({ { "/1234.qzs", TextReply("these bytes are no save") } });
	PreviewView &view = Open();
	// A dialog comes up over the preview, and the preview itself stays open beneath it.
	ASSERT_TRUE(TickUntil([&] { return Engine().GetTopWindow() != &view; }));
	// Searching backwards from position 0 can match only at the start, so this checks that the
	// texts begin with "Error|".
	EXPECT_EQ(TopTexts().rfind("Error|", 0), 0u) << TopTexts();
	ASSERT_NE(controller->GetSaveInfo(), nullptr);
	EXPECT_EQ(controller->GetSaveInfo()->GetName(), "Bridge");
	EXPECT_EQ(controller->GetSaveInfo()->GetGameSave(), nullptr);
	EXPECT_FALSE(PreviewControllerTestAccess::Model(*controller).GetCanOpen());
	EXPECT_FALSE(Access::Open(view)->enabled);
	EXPECT_FALSE(controller->HasExited);
}

TEST_F(SavePreviewTest, ARecordForAMissingSaveBringsThePlaceholderSave)
{
	// The record says 404 in both cases. Asked for another save, the preview fetches the
	// placeholder; asked for 404 itself, it takes that save's own data and asks for no
	// placeholder.
	const std::pair<int, int> cases[] = { { SAVE_ID, 1 }, { 404, 0 } };
	for (auto [asked, placeholders] : cases)
	{
		SCOPED_TRACE(asked);
		std::filesystem::remove(log);
		Json::Value changes;
		changes["ID"] = 404;
		Serve({ { "/Browse/View.json", JsonReply(Record(changes)) }, { "/404.qzs", BytesReply(SaveBytes(20, 12)) },
			{ "/2157797.qzs", BytesReply(SaveBytes(10, 10)) } });
		Open(asked);
		ASSERT_TRUE(TickUntil([&] { return controller->GetSaveInfo() && controller->GetSaveInfo()->GetGameSave(); }));
		EXPECT_EQ(RequestsTo("/2157797.qzs"), placeholders);
		// The two saves differ in width, 10 blocks against 20, which tells which one was loaded.
		EXPECT_EQ(controller->GetSaveInfo()->GetGameSave()->blockWidth, placeholders ? 10 : 20);
		delete controller;
		controller = nullptr;
	}
}

struct CommentsCase
{
	const char *name;
	Json::Value reply;
	// -1: no list at all.
	int count;
};

TEST_F(SavePreviewTest, CommentPagesOfAnyShapeGiveTheCommentsReadBeforeTheFirstBadOne)
{
	Json::Value badID = Comments(3);
	// The second of three comments is bad: the first is kept, and the third is dropped although
	// nothing is wrong with it.
	badID[1]["UserID"] = "12a";
	Json::Value numberID = Comments(1);
	numberID[0]["UserID"] = 12;
	const CommentsCase cases[] = {
		{ "empty page", JsonReply(Json::Value(Json::arrayValue)), 0 },
		{ "two comments", JsonReply(Comments(2)), 2 },
		{ "a user id that is no number", JsonReply(badID), 1 },
		{ "a user id sent as a number", JsonReply(numberID), 1 },
		{ "no JSON", TextReply("<html>"), 0 },
		{ "an object", TextReply(R"({"a": 1})"), 0 },
		{ "a list of numbers", TextReply("[1, 2]"), 0 },
		{ "a failed request", TextReply("", 500), -1 },
		{ "an empty body", TextReply(""), -1 },
	};
	for (const CommentsCase &item : cases)
	{
		SCOPED_TRACE(item.name);
		Serve({ { "/Browse/Comments.json", item.reply } });
		Open();
		PreviewModel &model = PreviewControllerTestAccess::Model(*controller);
		// A failed request also counts as loaded. Failure shows in the list being null, while a
		// body that cannot be read gives an empty list.
		ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
		if (item.count < 0)
		{
			EXPECT_EQ(model.GetComments(), nullptr);
		}
		else
		{
			ASSERT_NE(model.GetComments(), nullptr);
			EXPECT_EQ(int(model.GetComments()->size()), item.count);
		}
		delete controller;
		controller = nullptr;
	}
}

TEST_F(SavePreviewTest, ACommentKeepsItsFieldsAndOnlyTheHighlightedNameGetsItsColour)
{
	// Raw bytes, so that the stray one reaches the client as it is.
	std::string page = R"([{"UserID": "31", "Username": "quarzel", "FormattedUsername": "Quarzel", )"
					   "\"Text\": \"Nice \xC3\xA9 and a stray \xFF byte\"}, "
					   R"({"UserID": "2", "Username": "reader", "FormattedUsername": "reader", "Text": "Hi"}])";
	Serve({ { "/Browse/Comments.json", BytesReply(page) } });
	Open();
	PreviewModel &model = PreviewControllerTestAccess::Model(*controller);
	ASSERT_TRUE(TickUntil([&] { return model.GetCommentsLoaded(); }));
	ASSERT_EQ(model.GetComments()->size(), 2u);
	const SaveComment &first = *(*model.GetComments())[0];
	EXPECT_EQ(first.authorID, 31);
	EXPECT_EQ(first.authorName, "quarzel");
	EXPECT_EQ(first.authorNameFormatted, "\btQuarzel");
	// Valid UTF-8 is decoded, so C3 A9 becomes one character. The lone FF byte, which cannot be
	// UTF-8, becomes the character of the same number and does not spoil the rest of the text.
	EXPECT_EQ(first.comment, String(U"Nice \u00E9 and a stray \u00FF byte"));
	EXPECT_EQ((*model.GetComments())[1]->authorNameFormatted, "reader");
}

// The answers are held far longer than the ticks take, even on a loaded machine: a tick that waited for one
// would come back only with the answer.
TEST_F(SavePreviewTest, TicksGoOnWhileEveryAnswerIsHeldAndClosingLeavesNothingWaiting)
{
	Json::Value held;
	held["delay"] = 90;
	Serve({ { "/1234.qzs", held }, { "/Browse/View.json", held }, { "/Browse/Comments.json", held } });
	PreviewView &view = Open();
	PreviewModel &model = PreviewControllerTestAccess::Model(*controller);
	// All three requests must have reached the service before the clock starts, or the ticks might
	// pass with nothing yet to wait for.
	ASSERT_TRUE(WaitForRequests(3));
	auto start = std::chrono::steady_clock::now();
	for (int tick = 0; tick < 50; ++tick)
	{
		Engine().Tick();
		Engine().Draw();
	}
	// Half of the 90 seconds for which the answers are held: ample for 50 frames, yet out of reach
	// for a tick that waited.
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(45));
	EXPECT_EQ(controller->GetSaveInfo(), nullptr);
	EXPECT_FALSE(model.GetCommentsLoaded());
	EXPECT_EQ(Engine().GetTopWindow(), &view);
	// Closing is timed on its own, since deleting the controller must drop the unfinished
	// downloads and not wait for them.
	start = std::chrono::steady_clock::now();
	delete controller;
	controller = nullptr;
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(45));
	EXPECT_EQ(Engine().GetTopWindow(), screen);
}

TEST_F(SavePreviewTest, FavouritingTogglesWithTheServiceAndAFailureKeepsTheFlag)
{
	SignIn();
	Serve({ { "/Browse/Favourite.json", TextReply(R"({"Status": 1})") } });
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	ASSERT_TRUE(Access::Fav(view)->enabled);
	Click(*Access::Fav(view));
	// Checked right after the click with no tick between, so the service's answer has been taken
	// in by the time the click returns.
	EXPECT_TRUE(controller->GetSaveInfo()->favourite);
	EXPECT_EQ(Access::Fav(view)->GetText(), "Unfav");
	Click(*Access::Fav(view));
	EXPECT_FALSE(controller->GetSaveInfo()->favourite);
	EXPECT_EQ(Access::Fav(view)->GetText(), "Fav");
	// Adding sends no mode and removing sends Mode=Remove. Each address is counted once although
	// the first is the beginning of the second, so whole addresses are compared.
	EXPECT_EQ(RequestsTo("/Browse/Favourite.json?ID=1234&Key=key"), 1);
	EXPECT_EQ(RequestsTo("/Browse/Favourite.json?ID=1234&Key=key&Mode=Remove"), 1);

	// From here on the service refuses. The save is not a favourite at this point and must remain
	// so, with the reason shown in a dialog.
	Serve({ { "/Browse/Favourite.json", TextReply("", 500) } });
	Click(*Access::Fav(view));
	EXPECT_FALSE(controller->GetSaveInfo()->favourite);
	EXPECT_EQ(TopTexts(), "Error|Error, could not fav. the save: HTTP Error 500: Internal Server Error|");
}

TEST_F(SavePreviewTest, SignedOutTheFavouriteAndReportButtonsAreOff)
{
	Serve({});
	PreviewView &view = Open();
	ASSERT_TRUE(TickUntilReady());
	EXPECT_FALSE(Access::Fav(view)->enabled);
	EXPECT_FALSE(Access::Report(view)->enabled);
	// Called directly, past the button that is off: the controller itself must refuse, sending
	// nothing and opening no dialog.
	controller->FavouriteSave();
	EXPECT_EQ(RequestsTo("/Browse/Favourite.json?ID=1234&Key="), 0);
	EXPECT_EQ(Engine().GetTopWindow(), &view);
}
}
