// The start-up check against the loopback service: what each reply of the main and the alternative server
// changes and tells the listeners, the offer rules, the requests StartClient sends for each user state, and
// start-ups without network or ended before any reply.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/http/Request.h"
#include "client/http/RequestManager.h"
#include "FakeService.h"
#include "WebCallSupport.h"

namespace
{
using namespace web_call;

// The message a client holds before any reply has set one. Where a test expects it afterwards, the
// reply must have left the message alone.
const std::string fetching = "Fetching the message of the day...";

// Puts all compared fields of an offer into one string, so a single comparison covers them and a
// mismatch prints in full. Members that the reply lacks show as 0 or as nothing: a beta without a
// minor version or a changelog reads "1 96.0.350 s0 /b ", with the space before the empty
// changelog still there.
std::string Describe(const UpdateInfo &info)
{
	return std::to_string(info.Type) + " " + std::to_string(info.Major) + "." + std::to_string(info.Minor) + "." +
		std::to_string(info.Build) + " s" + std::to_string(info.Snapshot) + " " + info.File + " " +
		info.Changelog.EncodeUtf8();
}

// What a client reports while it has no offer: a default UpdateInfo.
const std::string noOffer = Describe(UpdateInfo());

// One reply with the state it must leave behind. The flag isMain chooses whose rules apply, calls
// holds what the listener must be told, in order, and offer is in the form Describe writes.
struct StartupCase
{
	const char *name;
	bool isMain;
	Json::Value reply;
	std::vector<std::string> calls;
	std::string messageOfTheDay;
	std::string offer;
};

Json::Value Redirect(const std::string &location)
{
	Json::Value reply;
	reply["redirect"] = location;
	return reply;
}

// Describes a reply whose body breaks off after the given length, which the client must treat as a
// failed transfer and not as a short answer.
Json::Value Cut(const std::string &body, int length)
{
	Json::Value reply = Reply(body);
	reply["cut_after"] = length;
	return reply;
}

using StartupRepliesTest = FakeServiceTest;

TEST_F(StartupRepliesTest, EachReplyChangesAndTellsWhatItCarries)
{
	// A piece of JSON without its outer braces, to be put inside the objects below. The second
	// notification has its members in the other order, so reading must go by member name.
	const std::string twoNotes = R"("Notifications": [{"Text": "Caf\u00e9 open", "Link": "https://a/1"},
		{"Link": "https://a/2", "Text": "Second"}])";
	// The main server decides the session: a missing or false Session signs out, while one of the
	// wrong kind stops the reading before the notifications. The alternative server decides news
	// and offers and never signs out. Stable build 345 is no offer and 346 is, snapshot 9 is none
	// and 10 is. The first number of an offer is 0 for stable, 1 for beta and 2 for snapshot. A
	// beta counts when the stable build is not newer, and a newer snapshot replaces a stable
	// offer. Notifications are told before the message of the day, and the offer comes last.
	const StartupCase cases[] = {
		{ "main: valid session with two notifications", true,
			Reply(R"({"Session": true, )" + twoNotes + "}"),
			{ "note Café open https://a/1", "note Second https://a/2" }, fetching, noOffer },
		{ "main: no Session signs out", true, Reply("{}"), { "user 0" }, fetching, noOffer },
		{ "main: Session false signs out", true, Reply(R"({"Session": false})"), { "user 0" }, fetching, noOffer },
		{ "main: Session as text stops at once", true, Reply(R"({"Session": "yes", )" + twoNotes + "}"), {},
			fetching, noOffer },
		{ "main: news and offers of the main server are ignored", true,
			Reply(R"({"Session": true, "MessageOfTheDay": "Hi", "Updates": {"Stable": {"Build": 400}}})"), {},
			fetching, noOffer },
		{ "main: an error status changes nothing", true, Reply(500, R"({"Session": false})"), {}, fetching,
			noOffer },
		{ "main: an HTML page changes nothing", true, Reply("<html>down</html>"), {}, fetching, noOffer },
		{ "main: a JSON array stops at once", true, Reply(R"([{"Session": false}])"), {}, fetching, noOffer },
		{ "alternative: stable build 345 is no offer", false,
			Reply(R"({"MessageOfTheDay": "Hello", "Updates": {"Stable": {"Major": 95, "Minor": 0, "Build": 345}}})"),
			{ "motd Hello" }, "Hello", noOffer },
		{ "alternative: stable build 346 is offered", false,
			Reply(R"({"MessageOfTheDay": "Hello", "Updates": {"Stable": {"Major": 96, "Minor": 1, "Build": 346,
				"File": "/qz/96.1", "Changelog": "Faster f\u00fcr all"}}})"),
			{ "motd Hello", "update 0" }, "Hello", "0 96.1.346 s0 /qz/96.1 Faster für all" },
		{ "alternative: a newer snapshot replaces the stable offer", false,
			Reply(R"({"Updates": {"Stable": {"Major": 96, "Minor": 1, "Build": 346, "File": "/s"},
				"Snapshot": {"Snapshot": 10, "File": "/snap", "Changelog": "nightly"}}})"),
			{ "motd ", "update 2" }, "", "2 0.0.0 s10 /snap nightly" },
		{ "alternative: a beta is read when the stable build is old", false,
			Reply(R"({"Updates": {"Stable": {"Build": 300}, "Beta": {"Major": 96, "Build": 350, "File": "/b"}}})"),
			{ "motd ", "update 1" }, "", "1 96.0.350 s0 /b " },
		{ "alternative: a newer stable build is offered before the beta", false,
			Reply(R"({"Updates": {"Stable": {"Build": 400, "File": "/st"}, "Beta": {"Build": 500, "File": "/b"}}})"),
			{ "motd ", "update 0" }, "", "0 0.0.400 s0 /st " },
		{ "alternative: snapshot 9 is no offer", false,
			Reply(R"({"MessageOfTheDay": "M", "Updates": {"Snapshot": {"Snapshot": 9}}, )" + twoNotes + "}"),
			{ "note Café open https://a/1", "note Second https://a/2", "motd M" }, "M", noOffer },
		{ "alternative: a build as text stops after the news", false,
			Reply(R"({"MessageOfTheDay": "Kept", "Updates": {"Stable": {"Build": "346"}, "Snapshot": {"Snapshot": 20}},
				"Notifications": [{"Text": "n", "Link": "l"}]})"),
			{ "note n l", "motd Kept" }, "Kept", noOffer },
		{ "alternative: a notification that is no object stops the reply", false,
			Reply(R"({"MessageOfTheDay": "Never", "Notifications": [{"Text": "first", "Link": "l"}, "second"]})"),
			{ "note first l" }, fetching, noOffer },
		{ "alternative: an error status becomes the message of the day", false,
			Reply(503, R"({"MessageOfTheDay": "Never"})"), {},
			"HTTP Error 503 while checking for updates: Service Unavailable", noOffer },
		{ "alternative: a cut body is a failed transfer", false, Cut(R"({"MessageOfTheDay": "Never"})", 10), {},
			"HTTP Error 600 while checking for updates: Internal Client Error", noOffer },
		{ "alternative: a redirect is followed", false, Redirect("/final"), { "motd After redirect" },
			"After redirect", noOffer },
		{ "alternative: an empty body changes nothing", false, Reply(""), {}, fetching, noOffer },
		{ "alternative: an HTML page changes nothing", false, Reply("<html>busy</html>"), {}, fetching, noOffer },
	};
	Json::Value script;
	for (size_t index = 0; index < std::size(cases); ++index)
	{
		// A path of its own for each row, so one script serves the whole table.
		script["/case" + std::to_string(index)] = cases[index].reply;
	}
	// The target of the row with the redirect.
	script["/final"] = Reply(R"({"MessageOfTheDay": "After redirect"})");
	Script(Text(script));
	// Messages printed while bad replies are handled are held back until the table is done.
	testing::internal::CaptureStderr();
	for (size_t index = 0; index < std::size(cases); ++index)
	{
		const StartupCase &startup = cases[index];
		SCOPED_TRACE(startup.name);
		Client client;
		// Signed in before the listener is added, so the sign-in is not among the recorded calls.
		// Starting from user 42 makes a sign-out visible.
		client.SetSignedInUser(SignedInUser());
		RecordingListener listener;
		client.AddListener(&listener);
		http::Request *request = DoneRequest(Url("/case" + std::to_string(index)));
		ASSERT_NE(request, nullptr);
		// True means that the reply has been dealt with, even if it changed nothing. The test does
		// not touch the request after that.
		EXPECT_TRUE(client.HandleStartupReply(request, startup.isMain));
		EXPECT_EQ(listener.calls, startup.calls);
		EXPECT_EQ(client.GetMessageOfTheDay().EncodeUtf8(), startup.messageOfTheDay);
		EXPECT_EQ(Describe(client.GetUpdateInfo()), startup.offer);
		// The expected user follows from the expected calls: a row that tells "user 0" must end
		// signed out, and the others must still have user 42.
		bool signedOut = std::find(startup.calls.begin(), startup.calls.end(), "user 0") != startup.calls.end();
		EXPECT_EQ(client.GetSignedInUser().UserID, signedOut ? 0 : 42);
		size_t notes = std::count_if(startup.calls.begin(), startup.calls.end(),
			[](const std::string &call) { return call.rfind("note ", 0) == 0; });
		// Stored notifications must match the ones told, also where a bad entry stopped the reply:
		// the row with "first" and a plain text keeps one.
		EXPECT_EQ(client.GetServerNotifications().size(), notes);
	}
	// The captured text is dropped, but the call is needed to end the capture, since GoogleTest
	// allows one at a time.
	testing::internal::GetCapturedStderr();
}

TEST_F(StartupRepliesTest, ARunningRequestIsNotHandled)
{
	Script(R"({"/slow": {"delay": 30, "body": "{}"}})");
	Client client;
	auto *request = new http::Request(Url("/slow"));
	request->Start();
	// Makes sure that the request has reached the service and is waiting on the delayed reply.
	ASSERT_TRUE(WaitForRequests(1));
	EXPECT_FALSE(client.HandleStartupReply(request, true));
	// After a false answer the request is still the caller's to end.
	request->Cancel();
}

// A user state and the session headers that each of the two servers must receive for it.
struct UserStateCase
{
	const char *name;
	User user;
	Json::Value mainHeaders;
	Json::Value alternativeHeaders;
};

Json::Value Headers(std::vector<std::pair<std::string, std::string>> lines)
{
	// Starts as an object and not as null, so that an empty list equals what SessionHeadersOf
	// returns for a request without session headers.
	Json::Value headers(Json::objectValue);
	for (const auto &[name, value] : lines)
	{
		headers[name] = value;
	}
	return headers;
}

Json::Value SessionHeadersOf(const Json::Value &logged)
{
	Json::Value headers(Json::objectValue);
	for (const char *name : { "x-auth-user", "x-auth-user-id", "x-auth-session-key" })
	{
		// Absent headers are left out and not stored as null. Comparing with the table therefore
		// also proves that a header was not sent.
		if (logged["headers"].isMember(name))
		{
			headers[name] = logged["headers"][name];
		}
	}
	return headers;
}

using StartClientTest = FakeServiceTest;

TEST_F(StartClientTest, BothRequestsCarryTheSessionOfTheirServer)
{
	User withoutSession(43, "dune");
	// The key is set but the session id stays empty, so the main server must get just the user's
	// id, in x-auth-user, and no session header.
	withoutSession.SessionKey = "key43";
	// The main server gets the numeric id and, in x-auth-session-key, the SessionID and not the
	// SessionKey. The alternative server gets nothing but the name, and a signed-out user sends
	// none of these headers.
	const UserStateCase cases[] = {
		{ "signed out", User(), Headers({}), Headers({}) },
		{ "signed in", SignedInUser(), Headers({ { "x-auth-user-id", "42" }, { "x-auth-session-key", "sid42" } }),
			Headers({ { "x-auth-user", "sandy" } }) },
		{ "signed in with an empty session id", withoutSession, Headers({ { "x-auth-user", "43" } }),
			Headers({ { "x-auth-user", "dune" } }) },
	};
	Script(R"({"/Startup.json": {"body": "{\"Session\": true}"}, "/QZL/Startup.json": {"body": "{}"}})");
	for (const UserStateCase &state : cases)
	{
		SCOPED_TRACE(state.name);
		// The service's log grows from row to row. The count taken here tells how many entries to
		// wait for and how many old ones to drop.
		size_t before = Requests().size();
		Client client;
		client.SetSignedInUser(state.user);
		client.StartClient("", false);
		ASSERT_TRUE(WaitForRequests(before + 2));
		std::vector<Json::Value> requests = Requests();
		requests.erase(requests.begin(), requests.begin() + static_cast<ptrdiff_t>(before));
		// The two requests may arrive in either order, so they are found by path.
		auto main = std::find_if(requests.begin(), requests.end(),
			[](const Json::Value &r) { return r["path"] == "/Startup.json"; });
		auto alternative = std::find_if(requests.begin(), requests.end(),
			[](const Json::Value &r) { return r["path"] == "/QZL/Startup.json"; });
		ASSERT_NE(main, requests.end());
		ASSERT_NE(alternative, requests.end());
		EXPECT_EQ((*main)["method"], "GET");
		EXPECT_EQ(SessionHeadersOf(*main), state.mainHeaders);
		EXPECT_EQ(SessionHeadersOf(*alternative), state.alternativeHeaders);
		client.ShutDownClient();
		// The request manager is shared by the rows, so it is initialised again after one client's
		// shutdown and before the next row starts another.
		http::RequestManager::Ref().Initialise("");
	}
}

TEST_F(StartClientTest, PollingHandlesEachReplyOnceInTheMainLoop)
{
	Json::Value script;
	// There is no Session here, so the main reply signs the user out before it tells its
	// notification.
	script["/Startup.json"] = Reply(R"({"Notifications": [{"Text": "main", "Link": "m"}]})");
	script["/QZL/Startup.json"] = Reply(R"({"MessageOfTheDay": "Welcome",
		"Notifications": [{"Text": "alt", "Link": "a"}], "Updates": {"Snapshot": {"Snapshot": 12, "File": "/s12"}}})");
	Script(Text(script));
	// Must be on disk before the client is built: the user is expected right after construction,
	// before StartClient.
	WriteTextFile("quarzel.pref", R"({"version": {"update": true}, "User": {"ID": 42, "Username": "sandy",
		"SessionID": "sid42", "SessionKey": "key42", "Elevation": "None"}})");
	std::filesystem::create_directory("stamps");
	// Two names, then a record of zero bytes that ends the list, so the name made of z must not
	// show up. The explicit length of 20 takes the two names without the literal's closing zero.
	WriteTextFile("stamps/stamps.def", std::string("1234567890abcdefghij", 20) + std::string(10, '\0') + "zzzzzzzzzz");
	Client client;
	ASSERT_EQ(client.GetSignedInUser().UserID, 42);
	RecordingListener listener;
	client.AddListener(&listener);
	client.StartClient("", false);
	// The fallback passed here is true, so a false answer shows that StartClient has stored the
	// cleared flag.
	EXPECT_FALSE(client.LookUpPrefBool("version.update", true));
	EXPECT_EQ(client.GetStamps(0, 10), (std::vector<ByteString>{ "1234567890", "abcdefghij" }));
	// Replies are handled inside PollServer, so the wait has to poll by itself. It looks for the
	// first call of the main reply and the last call of the alternative one, each told exactly
	// once.
	auto handled = [&] {
		client.PollServer();
		return std::count(listener.calls.begin(), listener.calls.end(), "user 0") == 1 &&
			std::count(listener.calls.begin(), listener.calls.end(), "update 2") == 1;
	};
	ASSERT_TRUE(fake_service::WaitFor(handled, std::chrono::seconds(10))) << testing::PrintToString(listener.calls);
	// More polls must not handle a reply again; the count of five calls below would then be
	// exceeded.
	for (int poll = 0; poll < 3; ++poll)
	{
		client.PollServer();
	}
	std::vector<std::string> mainCalls = { "user 0", "note main m" };
	std::vector<std::string> alternativeCalls = { "note alt a", "motd Welcome", "update 2" };
	ASSERT_EQ(listener.calls.size(), mainCalls.size() + alternativeCalls.size());
	// The two replies may arrive in either order; each is told whole and in its own order.
	auto mainStart = std::find(listener.calls.begin(), listener.calls.end(), "user 0");
	EXPECT_TRUE(std::equal(mainCalls.begin(), mainCalls.end(), mainStart));
	auto alternativeStart = std::find(listener.calls.begin(), listener.calls.end(), "note alt a");
	EXPECT_TRUE(std::equal(alternativeCalls.begin(), alternativeCalls.end(), alternativeStart));
	EXPECT_EQ(Describe(client.GetUpdateInfo()), "2 0.0.0 s12 /s12 ");
	EXPECT_EQ(client.GetMessageOfTheDay(), "Welcome");
	client.ShutDownClient();
}

TEST_F(StartClientTest, ShuttingDownBeforeAnyReplyCancelsBoth)
{
	// The long delay applies to whatever path is asked for, so neither reply can come before the
	// shutdown.
	Script(R"({"*": {"delay": 30, "body": "{}"}})");
	Client client;
	RecordingListener listener;
	client.AddListener(&listener);
	client.StartClient("", false);
	// Both requests must be under way, or the shutdown would have nothing to cancel.
	ASSERT_TRUE(WaitForRequests(2));
	client.ShutDownClient();
	// A poll after the shutdown must neither tell the listener anything nor turn the cancelled
	// requests into an error message.
	client.PollServer();
	EXPECT_TRUE(listener.calls.empty());
	EXPECT_EQ(client.GetMessageOfTheDay().EncodeUtf8(), fetching);
}

// A scratch folder without the fake service, since these start-ups must not reach a server.
class NoNetworkTest : public testing::Test
{
protected:
	ScratchFolder folder;
};

TEST_F(NoNetworkTest, TheFirstPollTellsThatTheNetworkIsOff)
{
	Client client;
	client.SetSignedInUser(SignedInUser());
	RecordingListener listener;
	client.AddListener(&listener);
	// The second argument switches the network off; the request manager then accepts no requests.
	client.StartClient("", true);
	EXPECT_FALSE(http::RequestManager::Ref().IsAccepting());
	// Both requests have failed by the first poll. The failure of the alternative server becomes
	// the message of the day without a call to the listeners, and the failure of the main server
	// leaves the user signed in.
	client.PollServer();
	EXPECT_EQ(client.GetMessageOfTheDay().EncodeUtf8(),
		"HTTP Error 604 while checking for updates: Network Not Available");
	EXPECT_EQ(client.GetSignedInUser().UserID, 42);
	EXPECT_TRUE(listener.calls.empty());
	// The failed replies were used up by the first poll, so a second one stays silent as well.
	client.PollServer();
	EXPECT_TRUE(listener.calls.empty());
	client.ShutDownClient();
}
}
