// What every web call sends, for each user state: method, path and query byte for byte, the session headers,
// and the form parts in order with their names, file names and values. Calls that need a user send nothing
// while nobody is signed in.
#include <functional>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveInfo.h"
#include "client/http/ImageRequest.h"
#include "client/http/UserInfoRequests.h"
#include "FakeService.h"
#include "WebCallSupport.h"

namespace
{
using namespace web_call;

// Never: no session headers whoever is signed in. Optional: the headers when somebody is. Required: the headers,
// and no request at all while nobody is. Always: the headers, "X-Auth-User" 0 while nobody is signed in.
enum class Session
{
	Never,
	Optional,
	Required,
	Always
};

// A part the request is expected to carry. Parts are compared by position, so a case lists them in
// the order in which they must be sent.
struct FormPart
{
	std::string name;
	// Unlike a null value, a null here is compared: the part must then be logged without a file
	// name.
	Json::Value filename;
	// Null: the value is not compared.
	Json::Value value;
};

// One row of the table. The call is made once for each user state, so it must build whatever it
// needs itself and not depend on an earlier run.
struct SentCase
{
	const char *name;
	std::function<void(Client &)> call;
	// Decides two things: whether a request is expected at all, and which session headers it must
	// carry.
	Session session;
	const char *method;
	// "{key}" stands for the user's session key.
	std::string path;
	// Empty means that the logged request must have no form at all, not a form without parts.
	std::vector<FormPart> form;
};

struct UserState
{
	const char *name;
	User user;
};

// Takes the path by value, so the case keeps its "{key}" for the next user state. With the session
// key "key43", "ID=1234&Key={key}" becomes "ID=1234&Key=key43". Only the first marker is replaced,
// and a path without one comes back as it was.
std::string WithKey(std::string path, const User &user)
{
	size_t marker = path.find("{key}");
	if (marker != std::string::npos)
	{
		// 5 is the length of "{key}".
		path.replace(marker, 5, user.SessionKey);
	}
	return path;
}

// Builds the whole set of session headers, so that a missing header and a surplus one both fail
// the comparison. The names are in lower case to match the log. A user with a session id gives two
// headers; one without gives "x-auth-user" alone, for example "43". Required without a user does
// not get this far, because the test moves on before it compares headers.
Json::Value ExpectedSessionHeaders(Session session, const User &user)
{
	Json::Value headers(Json::objectValue);
	if (session == Session::Never || (session == Session::Optional && !user.UserID))
	{
		return headers;
	}
	if (user.SessionID.empty())
	{
		// The numbers are turned into text because header values are logged as strings, and a JSON
		// number does not equal a string.
		headers["x-auth-user"] = std::to_string(user.UserID);
		return headers;
	}
	headers["x-auth-user-id"] = std::to_string(user.UserID);
	headers["x-auth-session-key"] = user.SessionID;
	return headers;
}

// Picks the session headers out of the logged ones, so that whatever else the HTTP library sends
// does not disturb the comparison.
Json::Value LoggedSessionHeaders(const Json::Value &logged)
{
	// It must start as an object: a null value does not equal the empty object that is expected
	// when no headers should be sent.
	Json::Value headers(Json::objectValue);
	for (const char *name : { "x-auth-user", "x-auth-user-id", "x-auth-session-key" })
	{
		// Without this check an absent header would be stored as a null member, and the result
		// would no longer equal the expected object.
		if (logged["headers"].isMember(name))
		{
			headers[name] = logged["headers"][name];
		}
	}
	return headers;
}

// For requests that are made directly and not through the client. The result of Finish is dropped,
// since only the logged request matters here. The arguments are taken by value, so a caller that
// needs its own object passed on wraps it in std::ref.
template<class Kind, class... Arguments>
void RunToTheEnd(Arguments... arguments)
{
	if (Kind *request = DoneRequest<Kind>(arguments...))
	{
		request->Finish();
	}
}

// Both texts hold letters beyond ASCII, so the upload cases also show that the name and the
// description travel as UTF-8.
SaveInfo UploadRecord(bool published)
{
	SaveInfo save(99, 0, 0, 0, 0, "sandy", String(U"Sand f\u00fcr all"));
	save.SetDescription(String(U"A \u00e9t\u00e9 save"));
	save.SetPublished(published);
	save.SetGameSave(new GameSave(4, 4));
	return save;
}

using WebCallsSentTest = FakeServiceTest;

// Runs the whole table under each user state. Every call is judged by how much the log has grown
// and by its last entry. The log is read straight after the call without waiting, so this relies
// on each call having finished its request when it returns.
TEST_F(WebCallsSentTest, EachCallSendsItsRequestForEachUserState)
{
	// One plain reply serves the whole test, because what the calls make of their answers is not
	// looked at.
	Script(R"({"*": {"body": "{}"}})");
	// The search and tag calls need a place for their total; its value is not checked.
	int total = 0;
	// A null for both uses in the table: as a file name it demands that there is none, as a value
	// it skips the comparison.
	const Json::Value none;
	// Expected paths are written out already encoded. A name such as "a/b?c&d#e.." must arrive as
	// "a%2Fb%3Fc%26d%23e%2E%2E", so that it cannot split the path or the query; even its dots are
	// escaped. Sorting by date adds "sort:date" to the search query, after a space if there is
	// other text, while sorting by votes adds nothing and leaves "Search_Query=" empty.
	const std::vector<SentCase> cases = {
		{ "search with a query sorted by date",
			[&](Client &client) { client.SearchSaves(0, 20, String(U"abc"), "date", "", total); }, Session::Optional,
			"GET", "/Browse.json?Start=0&Count=20&Search_Query=abc%20sort%3Adate", {} },
		{ "search sorted by votes without a query",
			[&](Client &client) { client.SearchSaves(40, 20, String(), "votes", "", total); }, Session::Optional, "GET",
			"/Browse.json?Start=40&Count=20&Search_Query=", {} },
		{ "search by date without a query, in a category",
			[&](Client &client) { client.SearchSaves(0, 20, String(), "date", "Favourites", total); },
			Session::Optional, "GET", "/Browse.json?Start=0&Count=20&Search_Query=sort%3Adate&Category=Favourites", {} },
		{ "search of a category only, the name one value",
			[&](Client &client) { client.SearchSaves(0, 20, String(), "", "by:a/b?c&d#e..", total); },
			Session::Optional, "GET", "/Browse.json?Start=0&Count=20&Category=by%3Aa%2Fb%3Fc%26d%23e%2E%2E", {} },
		{ "search with letters beyond ASCII",
			[&](Client &client) { client.SearchSaves(0, 20, String(U"f\u00e9e &x"), "", "", total); },
			Session::Optional, "GET", "/Browse.json?Start=0&Count=20&Search_Query=f%C3%A9e%20%26x", {} },
		{ "save information", [](Client &client) { client.GetSave(1234, 0); }, Session::Optional, "GET",
			"/Browse/View.json?ID=1234", {} },
		{ "save information of a version", [](Client &client) { client.GetSave(1234, 5678); }, Session::Optional,
			"GET", "/Browse/View.json?ID=1234&Date=5678", {} },
		{ "save data", [](Client &client) { client.GetSaveData(1234, 0); }, Session::Never, "GET", "/1234.qzs", {} },
		{ "save data of a version", [](Client &client) { client.GetSaveData(1234, 5678); }, Session::Never, "GET",
			"/1234_5678.qzs", {} },
		{ "upload of a published save",
			[](Client &client) {
				// Made anew for each user state, so that nothing an upload may change in the
				// record carries over to the next one.
				SaveInfo save = UploadRecord(true);
				client.UploadSave(save);
			},
			Session::Required, "POST", "/Save.api",
			{ { "Data", "save.bin", none }, { "Description", none, AsLogged("A \xc3\xa9t\xc3\xa9 save") },
				{ "Name", none, AsLogged("Sand f\xc3\xbcr all") }, { "Publish", none, "Public" } } },
		{ "upload of a private save",
			[](Client &client) {
				// The same record with only the published flag changed, so the expected name and
				// description are left null and "Publish" is the part that counts.
				SaveInfo save = UploadRecord(false);
				client.UploadSave(save);
			},
			Session::Required, "POST", "/Save.api",
			{ { "Data", "save.bin", none }, { "Description", none, none }, { "Name", none, none },
				{ "Publish", none, "Private" } } },
		{ "vote up", [](Client &client) { client.VoteSave(1234, 1); }, Session::Required, "POST", "/Vote.api",
			{ { "Action", none, "Up" }, { "ID", none, "1234" } } },
		{ "vote -1", [](Client &client) { client.VoteSave(1234, -1); }, Session::Required, "POST", "/Vote.api",
			{ { "Action", none, "Down" }, { "ID", none, "1234" } } },
		{ "vote 0", [](Client &client) { client.VoteSave(7, 0); }, Session::Required, "POST", "/Vote.api",
			{ { "Action", none, "Down" }, { "ID", none, "7" } } },
		{ "vote 2", [](Client &client) { client.VoteSave(7, 2); }, Session::Required, "POST", "/Vote.api",
			{ { "Action", none, "Down" }, { "ID", none, "7" } } },
		{ "favourite", [](Client &client) { client.FavouriteSave(1234, true); }, Session::Required, "GET",
			"/Browse/Favourite.json?ID=1234&Key={key}", {} },
		{ "unfavourite", [](Client &client) { client.FavouriteSave(1234, false); }, Session::Required, "GET",
			"/Browse/Favourite.json?ID=1234&Key={key}&Mode=Remove", {} },
		{ "delete", [](Client &client) { client.DeleteSave(1234); }, Session::Required, "GET",
			"/Browse/Delete.json?ID=1234&Mode=Delete&Key={key}", {} },
		{ "unpublish", [](Client &client) { client.UnpublishSave(1234); }, Session::Required, "GET",
			"/Browse/Delete.json?ID=1234&Mode=Unpublish&Key={key}", {} },
		{ "publish", [](Client &client) { client.PublishSave(1234); }, Session::Required, "POST",
			"/Browse/View.json?ID=1234&Key={key}", { { "ActionPublish", none, "bagels" } } },
		{ "comment", [](Client &client) { client.AddComment(1234, String(U"Nice \u00e9 &=")); }, Session::Required,
			"POST", "/Browse/Comments.json?ID=1234", { { "Comment", none, AsLogged("Nice \xc3\xa9 &=") } } },
		{ "report", [](Client &client) { client.ReportSave(1234, String(U"Spam\nspam")); }, Session::Required, "POST",
			"/Browse/Report.json?ID=1234&Key={key}", { { "Reason", none, "Spam\nspam" } } },
		{ "add a tag", [](Client &client) { client.AddTag(1234, "a b&c=d/.."); }, Session::Required, "GET",
			"/Browse/EditTag.json?Op=add&ID=1234&Tag=a%20b%26c%3Dd%2F%2E%2E&Key={key}", {} },
		{ "remove a tag", [](Client &client) { client.RemoveTag(1234, "sand"); }, Session::Required, "GET",
			"/Browse/EditTag.json?Op=delete&ID=1234&Tag=sand&Key={key}", {} },
		{ "popular tags", [&](Client &client) { client.GetTags(0, 50, String(), total); }, Session::Never, "GET",
			"/Browse/Tags.json?Start=0&Count=50", {} },
		{ "popular tags matching a query",
			[&](Client &client) { client.GetTags(10, 5, String(U"f\u00e9 e"), total); }, Session::Never, "GET",
			"/Browse/Tags.json?Start=10&Count=5&Search_Query=f%C3%A9%20e", {} },
		{ "sign-in",
			[](Client &client) {
				// Receives the result of the sign-in and is thrown away. The form may hold only
				// the hash and the name, so a password sent as a part of its own would fail the
				// count of parts.
				User user;
				client.Login("sandy", "pw", user);
			},
			Session::Never, "POST", "/Login.json",
			{ { "Hash", none, "67ef039588bd3be49878d01cea97f3ab" }, { "Username", none, "sandy" } } },
		{ "sign-in with an empty password",
			[](Client &client) {
				// An empty password must still give a full hash, not an empty or missing part.
				User user;
				client.Login("sandy", "", user);
			},
			Session::Never, "POST", "/Login.json",
			{ { "Hash", none, "bc4fa5c9792e4a8f57f6ab06aa7515d6" }, { "Username", none, "sandy" } } },
		{ "sign-in of a name beyond ASCII",
			[](Client &client) {
				User user;
				client.Login("J\xc3\xbcrgen", "p\xc3\xa4ssw\xc3\xb6rd", user);
			},
			Session::Never, "POST", "/Login.json",
			{ { "Hash", none, "d86bf915796cc601a7b6bd6aab1a9c5c" }, { "Username", none, AsLogged("J\xc3\xbcrgen") } } },
		{ "avatar, the name one path segment",
			[](Client &) { RunToTheEnd<http::AvatarRequest>(ByteString("a/b?c&d#e.."), 40, 40); }, Session::Never,
			"GET", "/avatars/a%2Fb%3Fc%26d%23e%2E%2E.qzi", {} },
		{ "thumbnail of the current version", [](Client &) { RunToTheEnd<http::ThumbnailRequest>(1234, 0, 60, 40); },
			Session::Never, "GET", "/1234_small.qzi", {} },
		{ "thumbnail of a version", [](Client &) { RunToTheEnd<http::ThumbnailRequest>(1234, 5678, 60, 40); },
			Session::Never, "GET", "/1234_5678_small.qzi", {} },
		{ "profile, the name one query value",
			[](Client &) { RunToTheEnd<http::GetUserInfoRequest>(ByteString("a/b?c&d#e..")); }, Session::Always, "GET",
			"/User.json?Name=a%2Fb%3Fc%26d%23e%2E%2E", {} },
		{ "profile change",
			[](Client &) {
				// Most fields are filled, yet the form may carry only the biography and the
				// location: any other field that was sent would change the number of parts.
				UserInfo info(42, 30, "sandy", String(U"B\u00edo\nline"), String(U"Z\u00fcrich"), "https://s", 1, 2, 3, 4,
					5, 6);
				// std::ref carries this very object through the by-value arguments. It lives until
				// the lambda ends, which is after the request has finished.
				RunToTheEnd<http::SaveUserInfoRequest>(std::ref(info));
			},
			Session::Always, "POST", "/Profile.json",
			{ { "Biography", none, AsLogged("B\xc3\xado\nline") }, { "Location", none, AsLogged("Z\xc3\xbcrich") } } },
	};
	// Has a user id and a key but no session id, which leads to the single "x-auth-user" header
	// while "{key}" still has something to be replaced with.
	User withoutSession(43, "dune");
	withoutSession.SessionKey = "key43";
	const UserState states[] = {
		{ "signed out", User() },
		{ "signed in", SignedInUser() },
		{ "signed in with an empty session id", withoutSession },
	};
	Client &client = Client::Instance();
	for (const UserState &state : states)
	{
		// Set once for each state, not for each case, so a call that changed the signed-in user
		// would affect all the cases after it.
		client.SetSignedInUser(state.user);
		for (const SentCase &sent : cases)
		{
			SCOPED_TRACE(std::string(state.name) + ": " + sent.name);
			// The log is not cleared between calls, so each one is measured against the count just
			// before it.
			size_t before = Requests().size();
			sent.call(client);
			// Kept in a variable because the logged request below is a reference into it.
			std::vector<Json::Value> requests = Requests();
			// Without a user such a call must fail before anything goes out: the log stays as long
			// as it was and the client reports why.
			if (sent.session == Session::Required && !state.user.UserID)
			{
				EXPECT_EQ(requests.size(), before);
				EXPECT_EQ(client.GetLastError(), "Not authenticated");
				continue;
			}
			// An assertion, because without a new entry the last one would belong to an earlier
			// call, or would not exist.
			ASSERT_EQ(requests.size(), before + 1);
			const Json::Value &logged = requests.back();
			EXPECT_EQ(logged["method"], sent.method);
			EXPECT_EQ(logged["path"], WithKey(sent.path, state.user));
			EXPECT_EQ(LoggedSessionHeaders(logged), ExpectedSessionHeaders(sent.session, state.user));
			if (sent.form.empty())
			{
				EXPECT_FALSE(logged.isMember("form"));
				continue;
			}
			const Json::Value &parts = logged["form"];
			// Must stop the test on a mismatch, since the loop uses the same index for both lists.
			ASSERT_EQ(parts.size(), sent.form.size());
			for (Json::ArrayIndex index = 0; index < parts.size(); ++index)
			{
				const FormPart &expected = sent.form[index];
				EXPECT_EQ(parts[index]["name"], expected.name);
				EXPECT_EQ(parts[index]["filename"], expected.filename);
				if (!expected.value.isNull())
				{
					EXPECT_EQ(parts[index]["value"], expected.value) << expected.name;
				}
				// Checked for parts whose value is not compared too. For the upload's "Data" it is
				// the only check on the content.
				EXPECT_GT(parts[index]["size"].asInt(), 0) << expected.name;
			}
		}
	}
}
}
