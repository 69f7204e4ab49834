// What every blocking web call makes of the replies the service can give: its results, and the last error of
// each failure (status errors, redirects, empty answers, the server's own error texts, JSON of the wrong shape or
// kind, HTML pages and cut bodies).
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveInfo.h"
#include "FakeService.h"
#include "WebCallSupport.h"

namespace
{
using namespace web_call;

// The start of the last error after unreadable JSON. The rows below add "*" because the rest of
// the text is not compared.
const std::string couldNotRead = "Could not read response: ";

// A scripted reply, the outcome of the call written as text, and the last error it must leave.
struct ReplyCase
{
	Json::Value reply;
	std::string result;
	// Ending in "*": only the text before it is compared.
	std::string lastError;
};

// Adds one member to a copy of the base, so the caller's value stays as it was. Without a base the
// result holds that member alone, as in {"redirect": "/loop"}.
Json::Value Special(const char *member, Json::Value value, Json::Value base = Json::Value(Json::objectValue))
{
	base[member] = std::move(value);
	return base;
}

Json::Value CutReply(const std::string &body, int length)
{
	return Special("cut_after", length, Reply(body));
}

void ExpectLastError(const Client &client, const std::string &expected)
{
	std::string lastError = client.GetLastError().EncodeUtf8();
	if (!expected.empty() && expected.back() == '*')
	{
		// Searching backwards from position 0 can match nowhere but at the start, so this tests
		// for a prefix. A lone "*" leaves an empty prefix and accepts any last error.
		EXPECT_EQ(lastError.rfind(expected.substr(0, expected.size() - 1), 0), 0u) << lastError;
		return;
	}
	EXPECT_EQ(lastError, expected);
}

// The client lives through all rows of a test. A row that expects an empty last error after a
// failed one thereby shows that a successful call clears it.
class WebCallRepliesTest : public FakeServiceTest
{
protected:
	Client client;

	void SetUp() override
	{
		// Overriding hides the base method, so without this call the fake service would not be set
		// up.
		FakeServiceTest::SetUp();
		client.SetSignedInUser(SignedInUser());
	}

	// Every request gets the row's reply; "/done" and "/loop" serve the redirects.
	void ScriptAll(const Json::Value &reply)
	{
		Json::Value script;
		script["*"] = reply;
		script["/done"] = Reply(R"({"Status": 1})");
		// Points back to itself, so following it can end only at the client's limit on redirects.
		script["/loop"] = Special("redirect", "/loop");
		Script(Text(script));
	}

	// Runs the call once per row and compares what it describes of its result and the last error.
	void Check(const std::vector<ReplyCase> &cases, const std::function<std::string()> &call)
	{
		testing::internal::CaptureStderr();
		for (const ReplyCase &row : cases)
		{
			SCOPED_TRACE(Text(row.reply));
			ScriptAll(row.reply);
			// The call has to come before the check of the last error, because it is what sets it.
			EXPECT_EQ(call(), row.result);
			ExpectLastError(client, row.lastError);
		}
		testing::internal::GetCapturedStderr();
	}
};

const char *Verdict(WebCallStatus status)
{
	return status == WebCallOk ? "ok" : "failed";
}

// Failures of the transfer and of the status, the same for every call that waits for an answer.
// With bare, the last errors are the status texts alone, as the calls that read without the check leave them.
std::vector<ReplyCase> TransferFailures(bool bare, const std::string &result)
{
	// For 404 this gives "HTTP Error 404: Not Found", or with bare just "Not Found".
	auto text = [&](const char *number, const char *status) {
		return bare ? std::string(status) : "HTTP Error " + std::string(number) + ": " + status;
	};
	// Only the 404 is a status that the service is told to send. An empty body, endless redirects
	// and a body of 200 characters cut after 10 get their codes on the client's side.
	return {
		{ Reply(404, "<html>gone</html>"), result, text("404", "Not Found") },
		{ Reply(""), result, text("603", "Malformed Response") },
		{ Special("redirect", "/loop"), result, text("611", "Too Many Redirects") },
		{ CutReply(std::string(200, 'x'), 10), result, text("600", "Internal Client Error") },
	};
}

// Takes the first list by value, so the rows can be appended without changing the caller's list.
std::vector<ReplyCase> Joined(std::vector<ReplyCase> first, const std::vector<ReplyCase> &second)
{
	first.insert(first.end(), second.begin(), second.end());
	return first;
}

TEST_F(WebCallRepliesTest, TheJsonYesOrNoCallsReturnTheVerdictOfTheCheck)
{
	// A missing Status counts as success, and an Error text beside a good status is ignored.
	// Status 0 hands on the server's text, and a bad status without one gives "Unspecified Error".
	// A body of "Error: 502" is treated like HTTP status 502 although it came as a normal reply.
	const std::vector<ReplyCase> cases = Joined(
		{
			{ Reply(R"({"Status": 1, "Error": "ignored"})"), "ok", "" },
			{ Reply("{}"), "ok", "" },
			{ Reply(R"({"Error": "ignored"})"), "ok", "" },
			{ Reply(R"({"Status": 0, "Error": "Nope \u00e9"})"), "failed", "Nope é" },
			{ Reply(R"({"Status": 2})"), "failed", "Unspecified Error" },
			{ Reply("[1, 2]"), "failed", couldNotRead + "*" },
			{ Reply(R"({"Status": "one"})"), "failed", couldNotRead + "*" },
			{ Reply("<html>busy</html>"), "failed", couldNotRead + "*" },
			{ Reply("Error: 502"), "failed", "HTTP Error 502: Bad Gateway" },
			{ Special("redirect", "/done"), "ok", "" },
		},
		TransferFailures(false, "failed"));
	// All of these calls share one way of checking the answer, so the whole table runs for each of
	// them.
	const std::pair<const char *, std::function<WebCallStatus()>> calls[] = {
		{ "favourite", [&] { return client.FavouriteSave(1, true); } },
		{ "delete", [&] { return client.DeleteSave(1); } },
		{ "unpublish", [&] { return client.UnpublishSave(1); } },
		{ "publish", [&] { return client.PublishSave(1); } },
		{ "comment", [&] { return client.AddComment(1, String(U"c")); } },
		{ "report", [&] { return client.ReportSave(1, String(U"r")); } },
	};
	for (const auto &[name, call] : calls)
	{
		SCOPED_TRACE(name);
		Check(cases, [&call] { return std::string(Verdict(call())); });
	}
}

TEST_F(WebCallRepliesTest, TheVoteReadsAPlainTextAnswer)
{
	// Two letters decide: a body that begins with OK passes whatever follows, and any other body
	// becomes the last error as it stands. That is why the redirect, which passes for the JSON
	// calls, fails here with the JSON text as its error. The literal with "twíce" is split because
	// the letters c and e would otherwise be taken into the hex escape before them.
	Check(Joined(
			  {
				  { Reply("OK"), "ok", "" },
				  { Reply("OK 12"), "ok", "" },
				  { Reply("O"), "failed", "O" },
				  { Reply("You cannot vote tw\xc3\xad" "ce"), "failed", "You cannot vote twíce" },
				  { Special("redirect", "/done"), "failed", R"({"Status": 1})" },
			  },
			  TransferFailures(false, "failed")),
		[&] { return std::string(Verdict(client.VoteSave(1, 1))); });
}

// Empty names still leave their separators, hence the three spaces before v0 in the expected
// texts. The ending "with save" would show up if a search result carried a game save.
std::string Describe(const std::vector<std::unique_ptr<SaveInfo>> &saves, int total)
{
	std::string text = "total " + std::to_string(total);
	for (const auto &save : saves)
	{
		text += "; " + std::to_string(save->GetID()) + " " + std::to_string(save->createdDate) + " " +
			std::to_string(save->updatedDate) + " " + std::to_string(save->GetVotesUp()) + " " +
			std::to_string(save->GetVotesDown()) + " " + save->GetUserName() + " " + save->GetName().EncodeUtf8() + " v" +
			std::to_string(save->GetVersion()) + (save->GetPublished() ? " published" : " private") +
			(save->GetGameSave() ? " with save" : "");
	}
	return text;
}

TEST_F(WebCallRepliesTest, TheSearchKeepsWhatItReadBeforeAFailure)
{
	const std::string full = R"({"ID": 7, "Created": 100, "Updated": 200, "ScoreUp": 5, "ScoreDown": 2,
		"Username": "sandy", "Name": "L\u00e4va", "Version": 3, "Published": true, "Extra": [1]})";
	// Reading goes on until the first bad entry and keeps what came before: of the IDs 1, "two"
	// and 3 only the first survives, while the total stays 3. A Count of the wrong kind stops even
	// earlier, with total 0 and no saves. Status 0 sets the last error, but the count and saves
	// sent with it are still read.
	Check(Joined(
			  {
				  { Reply(R"({"Count": 12, "Saves": [)" + full + R"(, {"ID": 8}]})"),
					  "total 12; 7 100 200 5 2 sandy Läva v3 published; 8 0 0 0 0   v0 private", "" },
				  { Reply(R"({"Status": 0, "Error": "Bad query"})"), "total 0", "Bad query" },
				  { Reply(R"({"Status": 0, "Error": "Slow", "Count": 1, "Saves": [{"ID": 9}]})"),
					  "total 1; 9 0 0 0 0   v0 private", "Slow" },
				  { Reply(R"({"Count": 3, "Saves": [{"ID": 1}, {"ID": "two"}, {"ID": 3}]})"), "total 3; 1 0 0 0 0   v0 private",
					  couldNotRead + "*" },
				  { Reply(R"({"Count": 2, "Saves": [{"ID": 1}, 5]})"), "total 2; 1 0 0 0 0   v0 private", couldNotRead + "*" },
				  { Reply(R"({"Count": 2, "Saves": {"a": {"ID": 1}}})"), "total 2", couldNotRead + "*" },
				  { Reply(R"({"Count": "many", "Saves": [{"ID": 1}]})"), "total 0", couldNotRead + "*" },
				  { Reply("[1]"), "total 0", couldNotRead + "*" },
				  { Reply("<html>busy</html>"), "total 0", couldNotRead + "*" },
			  },
			  TransferFailures(false, "total 0")),
		[&] {
			// Starts at -1, so a "total 0" in the table proves that the call itself has set it.
			int total = -1;
			auto saves = client.SearchSaves(0, 20, String(), "", "", total);
			return Describe(saves, total);
		});
}

// Tells a null result apart from a record without content, which reads as zeros and empty
// brackets.
std::string Describe(const std::unique_ptr<SaveInfo> &save)
{
	if (!save)
	{
		return "null";
	}
	std::string text = std::to_string(save->GetID()) + " " + std::to_string(save->createdDate) + " " +
		std::to_string(save->updatedDate) + " " + std::to_string(save->GetVotesUp()) + "/" +
		std::to_string(save->GetVotesDown()) + " mine " + std::to_string(save->GetVote()) + " " +
		save->GetUserName() + " " + save->GetName().EncodeUtf8() + " [" + save->GetDescription().EncodeUtf8() + "]" +
		(save->GetPublished() ? " published" : " private") + (save->favourite ? " favourite" : "") + " c" +
		std::to_string(save->comments) + " w" + std::to_string(save->views) + " v" +
		std::to_string(save->GetVersion()) + " tags";
	for (const ByteString &tag : save->GetTags())
	{
		text += " " + tag;
	}
	return text + (save->GetGameSave() ? " with save" : "");
}

TEST_F(WebCallRepliesTest, TheSaveInformationIsOneRecordOrNull)
{
	// Unlike a search, a save is all or nothing: one tag of the wrong kind turns the whole result
	// into null. Status and Error are not looked at, so such a reply gives an empty record without
	// an error. The tags come out sorted, "ash zinc" for a reply with zinc first. Errors of status
	// and transfer are the bare status texts.
	Check(Joined(
			  {
				  { Reply(R"({"ID": 7, "ScoreUp": 5, "ScoreDown": 2, "ScoreMine": -1, "Username": "sandy",
						"Name": "L\u00e4va", "Description": "Hot\nstuff", "DateCreated": 100, "Date": 200,
						"Published": true, "Favourite": true, "Comments": 4, "Views": 99, "Version": 3,
						"Tags": ["zinc", "ash"]})"),
					  "7 100 200 5/2 mine -1 sandy Läva [Hot\nstuff] published favourite c4 w99 v3 tags ash zinc", "" },
				  { Reply("{}"), "0 0 0 0/0 mine 0   [] private c0 w0 v0 tags", "" },
				  { Reply(R"({"Status": 0, "Error": "ignored"})"), "0 0 0 0/0 mine 0   [] private c0 w0 v0 tags", "" },
				  { Reply(R"({"ID": "seven"})"), "null", couldNotRead + "*" },
				  { Reply(R"({"ID": 7, "Tags": ["a", {"b": 1}]})"), "null", couldNotRead + "*" },
				  { Reply("[1]"), "null", couldNotRead + "*" },
				  { Reply("<html>busy</html>"), "null", couldNotRead + "*" },
				  { Reply(503, R"({"ID": 7})"), "null", "Service Unavailable" },
			  },
			  TransferFailures(true, "null")),
		[&] { return Describe(client.GetSave(7, 0)); });
}

TEST_F(WebCallRepliesTest, TheSaveDataIsTheWholeBodyOrNothing)
{
	// The base64 text stands for the bytes 00, 01 and ff, so a zero byte and a byte that is not
	// valid UTF-8 must get through unchanged. The second body is no save at all but is still
	// returned, as its 17 bytes are not examined.
	Check(Joined(
			  {
				  { Special("body_base64", "AAH/"), "00 01 ff", "*" },
				  { Reply("OK but not a save"), std::string(17, '?'), "" },
			  },
			  TransferFailures(false, "")),
		[&] {
			std::vector<unsigned char> data = client.GetSaveData(7, 0);
			std::string text;
			// Longer data is described by its length alone, one question mark per byte.
			if (data.size() > 3)
			{
				return std::string(data.size(), '?');
			}
			for (unsigned char byte : data)
			{
				// Room for two hex digits, the space and the closing zero.
				char hex[4];
				snprintf(hex, sizeof(hex), "%02x ", byte);
				text += hex;
			}
			// Drops the space that follows the last byte.
			return text.empty() ? text : text.substr(0, text.size() - 1);
		});
}

TEST_F(WebCallRepliesTest, TheUploadTakesTheNewIdFromItsAnswer)
{
	// After OK and a space or line break there must be a whole number above zero. "OK 12x" and "OK
	// 0" are therefore failures, with an error text made by the client. A body that does not begin
	// with OK is itself the error, and status 500 fails even with a good body.
	Check(Joined(
			  {
				  { Reply("OK 1234"), "ok 1234", "" },
				  { Reply("OK\n77"), "ok 77", "" },
				  { Reply("OK 0"), "failed 0", "Server did not return Save ID" },
				  { Reply("OK"), "failed 0", "Server did not return Save ID" },
				  { Reply("OK "), "failed 0", "Server did not return Save ID" },
				  { Reply("OK abc"), "failed 0", "Server did not return Save ID" },
				  { Reply("OK 12x"), "failed 0", "Server did not return Save ID" },
				  { Reply("Save too large"), "failed 0", "Save too large" },
				  { Reply(500, "OK 5"), "failed 0", "HTTP Error 500: Internal Server Error" },
			  },
			  TransferFailures(false, "failed 0")),
		[&] {
			// Built anew for each row with the ID 99, so "failed 0" shows that a refused upload
			// has reset the ID and not merely left it alone.
			SaveInfo save(99, 0, 0, 0, 0, "sandy", String(U"name"));
			save.SetGameSave(new GameSave(4, 4));
			WebCallStatus status = client.UploadSave(save);
			return std::string(Verdict(status)) + " " + std::to_string(save.GetID());
		});
}

TEST_F(WebCallRepliesTest, AnUploadWithoutASaveSendsNothing)
{
	SaveInfo save(99, 0, 0, 0, 0, "sandy", String(U"name"));
	EXPECT_EQ(client.UploadSave(save), WebCallFailed);
	EXPECT_EQ(client.GetLastError(), "Empty game save");
	// The ID is kept here, in contrast to an upload that the server refused: the call gives up
	// before it changes the save or sends a request.
	EXPECT_EQ(save.GetID(), 99);
	EXPECT_TRUE(Requests().empty());
}

// Keeps the two outcomes without tags apart: "null" when there is no list and "[ ]" when the list
// is empty.
std::string Describe(const std::unique_ptr<std::list<ByteString>> &tags)
{
	if (!tags)
	{
		return "null";
	}
	std::string text = "[";
	for (const ByteString &tag : *tags)
	{
		text += " " + tag;
	}
	return text + " ]";
}

TEST_F(WebCallRepliesTest, EditingATagReturnsTheNewListInTheServersOrder)
{
	// A refused or unreadable answer gives null, while a missing Tags member gives an empty list
	// without an error. A text in place of the list counts as missing, but an object there, or an
	// array among the tags, sets the last error and leaves the tags read up to then. The order is
	// the server's, whereas GetSave sorts.
	const std::vector<ReplyCase> cases = Joined(
		{
			{ Reply(R"({"Status": 1, "Tags": ["zinc", "ash", "s\u00e4nd"]})"), "[ zinc ash sänd ]", "" },
			{ Reply("{}"), "[ ]", "" },
			{ Reply(R"({"Tags": "ash"})"), "[ ]", "" },
			{ Reply(R"({"Tags": ["a", ["b"], "c"]})"), "[ a ]", couldNotRead + "*" },
			{ Reply(R"({"Tags": {"k": "v"}})"), "[ ]", couldNotRead + "*" },
			{ Reply(R"({"Status": 0, "Error": "Tag refused"})"), "null", "Tag refused" },
			{ Reply("<html>busy</html>"), "null", couldNotRead + "*" },
		},
		TransferFailures(false, "null"));
	// Adding and removing treat the answer alike, so both run through the same rows, whatever tag
	// was asked for.
	Check(cases, [&] { return Describe(client.AddTag(1, "ash")); });
	Check(cases, [&] { return Describe(client.RemoveTag(1, "ash")); });
}

TEST_F(WebCallRepliesTest, ThePopularTagsAreReadWithoutTheCheck)
{
	// Status 0 and its Error go unnoticed here and the tags are read as usual. The total is taken
	// before the list, so a bad second entry leaves total 3 and the first tag, while a total sent
	// as text leaves 0 and no tags.
	Check(Joined(
			  {
				  { Reply(R"({"TagTotal": 7, "Tags": [{"Tag": "sand", "Count": 5}, {"Count": 2, "Tag": "f\u00eere"}]})"),
					  "7: sand 5, fîre 2,", "" },
				  { Reply(R"({"Status": 0, "Error": "unread", "TagTotal": 1, "Tags": [{"Tag": "a", "Count": 1}]})"),
					  "1: a 1,", "" },
				  { Reply(R"({"TagTotal": 3, "Tags": [{"Tag": "a", "Count": 1}, {"Tag": "b", "Count": "x"}]})"), "3: a 1,",
					  couldNotRead + "*" },
				  { Reply(R"({"TagTotal": "3"})"), "0:", couldNotRead + "*" },
				  { Reply("<html>busy</html>"), "0:", couldNotRead + "*" },
				  { Reply(503, R"({"TagTotal": 3})"), "0:", "Service Unavailable" },
			  },
			  TransferFailures(true, "0:")),
		[&] {
			// As in the search, -1 would show up if the call did not set the total.
			int total = -1;
			std::string text;
			for (const auto &[tag, count] : client.GetTags(0, 10, String(), total))
			{
				text += " " + tag + " " + std::to_string(count) + ",";
			}
			// Put together after the loop, because GetTags fills in the total when the loop
			// starts.
			return std::to_string(total) + ":" + text;
		});
}

// Empty fields keep their separators, so the number of spaces in an expected text tells which
// fields were cleared.
std::string Describe(WebCallStatus status, const User &user, const std::vector<std::pair<String, ByteString>> &notes)
{
	std::string text = std::string(Verdict(status)) + " " + std::to_string(user.UserID) + " " + user.Username + " " +
		user.SessionID + " " + user.SessionKey + " " + User::ElevationToString(user.UserElevation);
	for (const auto &[note, link] : notes)
	{
		text += "; " + note.EncodeUtf8() + " " + link;
	}
	return text;
}

TEST_F(WebCallRepliesTest, SigningInFillsTheRecordFromTheAnswer)
{
	// Ends in a comma, so each row that uses it has to add at least one more member.
	const std::string session = R"("UserID": 42, "SessionID": "sid", "SessionKey": "key", )";
	// The user name comes from the argument, not from the answer, which says "ignored". An
	// elevation counts only if it is spelt exactly: "mod" and "ADMIN" both give None. When an
	// entry of the wrong kind ends the reading, the sign-in fails, yet the notification before it
	// stays stored.
	Check(Joined(
			  {
				  { Reply("{" + session + R"("Elevation": "Admin", "Username": "ignored", "Notifications": [
						{"Text": "W\u00e9lcome", "Link": "https://l/1"}, {"Link": "https://l/2", "Text": "Two"}]})"),
					  "ok 42 sandy sid key Admin; Wélcome https://l/1; Two https://l/2", "" },
				  { Reply("{" + session + R"("Elevation": "Mod"})"), "ok 42 sandy sid key Mod", "" },
				  { Reply("{" + session + R"("Elevation": "mod"})"), "ok 42 sandy sid key None", "" },
				  { Reply("{" + session + R"("Elevation": "Administrator"})"), "ok 42 sandy sid key None", "" },
				  { Reply("{" + session + R"("Elevation": "ADMIN"})"), "ok 42 sandy sid key None", "" },
				  { Reply("{" + session + "\"x\": 0}"), "ok 42 sandy sid key None", "" },
				  { Reply("{}"), "ok 0 sandy   None", "" },
				  { Reply(R"({"Status": 0, "Error": "Wrong password"})"), "failed 0    Admin", "Wrong password" },
				  { Reply(R"({"UserID": "42"})"), "failed 0    Admin", couldNotRead + "*" },
				  { Reply("{" + session + R"("Notifications": [{"Text": "kept", "Link": "k"}, 3]})"),
					  "failed 0    Admin; kept k", couldNotRead + "*" },
				  { Reply("<html>busy</html>"), "failed 0    Admin", couldNotRead + "*" },
			  },
			  TransferFailures(false, "failed 0    Admin")),
		[&] {
			// A new client for each row, since stored notifications would otherwise pile up from
			// row to row.
			Client fresh;
			// Filled with old values, so that anything the call fails to replace or clear would
			// show in the text.
			User user(7, "old");
			user.SessionID = "old-sid";
			user.SessionKey = "old-key";
			user.UserElevation = User::ElevationAdmin;
			WebCallStatus status = fresh.Login("sandy", "pw", user);
			std::string text = Describe(status, user, fresh.GetServerNotifications());
			// Check reads the last error from the fixture's client, so it is copied over from the
			// one that signed in.
			client.SetLastError(fresh.GetLastError());
			return text;
		});
}

TEST_F(WebCallRepliesTest, SearchAndTagListOnTwoThreadsKeepTheirOwnLastErrors)
{
	// The delays make the two calls overlap, and the different statuses show whose error each
	// thread sees.
	Script(R"({"/Browse.json": {"status": 404, "delay": 0.3},
		"/Browse/Tags.json": {"status": 503, "delay": 0.3}})");
	String searchError;
	String tagsError;
	std::thread search([&] {
		int total = 0;
		client.SearchSaves(0, 20, String(), "", "", total);
		// Has to be asked for inside the thread that made the call, because the last error is kept
		// per thread.
		searchError = Client::GetThreadLastError();
	});
	std::thread tags([&] {
		int total = 0;
		client.GetTags(0, 20, String(), total);
		tagsError = Client::GetThreadLastError();
	});
	// Each thread writes a string of its own, and the strings are read only after both threads
	// have ended, so no lock is needed.
	search.join();
	tags.join();
	// The search reports the status through the check and the tag list reads without it, hence the
	// two forms of the text.
	EXPECT_EQ(searchError, "HTTP Error 404: Not Found");
	EXPECT_EQ(tagsError, "Service Unavailable");
}
}
