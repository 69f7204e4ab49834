// Transfers through the request manager against the loopback service: what goes out (method, headers,
// form parts, user agent) and what comes back from good, failing, slow and hostile servers.
#include <gtest/gtest.h>

#include "client/http/Request.h"
#include "FakeService.h"
#include "LoopbackPorts.h"

namespace
{
using HttpTransferTest = FakeServiceTest;

// The empty form map makes this a GET. The status is overwritten by each call, so a test checks it
// before fetching again.
ByteString Fetch(const std::string &url, int &status)
{
	return http::Request::FetchBlocking(url, &status, {});
}

TEST_F(HttpTransferTest, AGetBringsBodyAndStatus)
{
	Script(R"({"/Startup.json": {"body": "{\"Session\": true}", "headers": {"X-Extra": "1"}},
		"/created": {"status": 201, "body": "made"},
		"/missing": {"status": 404, "body": "<html>gone</html>"}})");
	int status = 0;
	// The script is keyed by path alone, yet the log keeps the query: "/Startup.json?a=1" gets the
	// reply of "/Startup.json" and is recorded in full.
	EXPECT_EQ(Fetch(Url("/Startup.json?a=1"), status), "{\"Session\": true}");
	EXPECT_EQ(status, 200);
	EXPECT_EQ(Fetch(Url("/created"), status), "made");
	EXPECT_EQ(status, 201);
	// An HTTP error is still a finished transfer, so the server's body comes back along with the
	// 404.
	EXPECT_EQ(Fetch(Url("/missing"), status), "<html>gone</html>");
	EXPECT_EQ(status, 404);
	std::vector<Json::Value> requests = Requests();
	ASSERT_EQ(requests.size(), 3u);
	EXPECT_EQ(requests[0]["method"], "GET");
	EXPECT_EQ(requests[0]["path"], "/Startup.json?a=1");
	EXPECT_EQ(requests[0]["headers"]["user-agent"], "Quarzel/95.0 (LIN32; SSE2; M3) QZLPP/95.0.345R.9");
	EXPECT_FALSE(requests[0]["headers"].isMember("x-auth-user"));
}

// The ids passed in and the session headers they must produce; a header name not listed here must
// be absent from the request.
struct SessionCase
{
	const char *userId;
	const char *sessionId;
	std::vector<std::pair<std::string, std::string>> headers;
};

// A user alone goes out as x-auth-user, a user with a session as x-auth-user-id and
// x-auth-session-key, and a session without a user sends none of the three. The user "0" counts as
// given.
TEST_F(HttpTransferTest, SessionHeadersFollowTheirParts)
{
	const SessionCase cases[] = {
		{ "0", "", { { "x-auth-user", "0" } } },
		{ "sandy", "", { { "x-auth-user", "sandy" } } },
		{ "42", "sid", { { "x-auth-user-id", "42" }, { "x-auth-session-key", "sid" } } },
		{ "", "sid", {} },
	};
	for (const SessionCase &session : cases)
	{
		int status = 0;
		http::Request::FetchBlockingAuth(Url("/x"), &status, session.userId, session.sessionId, {});
		// The call above has blocked until its end, so the last logged request is the one from
		// this row.
		Json::Value headers = Requests().back()["headers"];
		for (const char *name : { "x-auth-user", "x-auth-user-id", "x-auth-session-key" })
		{
			auto expected = std::find_if(session.headers.begin(), session.headers.end(),
				[&](const auto &header) { return header.first == name; });
			if (expected == session.headers.end())
			{
				EXPECT_FALSE(headers.isMember(name)) << session.userId << " " << name;
			}
			else
			{
				EXPECT_EQ(headers[name], expected->second) << session.userId << " " << name;
			}
		}
	}
}

TEST_F(HttpTransferTest, PostsAreEmptyOrFormsInKeyOrder)
{
	auto *empty = new http::Request(Url("/empty"));
	// Adding even an empty map turns the request into a POST with a body of size 0, unlike the
	// blocking call further down.
	empty->AddPostData({});
	empty->AddHeader("X-Custom", "value");
	// A line break in a value or a name would begin another header line on the wire. One header
	// here has it in the value, the next in the name, and the checks below expect neither x-split
	// nor x-injected to arrive.
	empty->AddHeader("X-Split", "a\r\nX-Injected: 1");
	empty->AddHeader("X-Injected: 2\nX-Name", "b");
	empty->Start();
	int status = 0;
	empty->Finish(&status);
	EXPECT_EQ(status, 404);
	// An empty map leaves the blocking call a GET.
	http::Request::FetchBlockingAuth(Url("/get"), &status, "", "", {});

	using namespace std::string_literals;
	// A colon in the key splits it into part name and file name: "a:x.txt" is part "a" with file
	// "x.txt", ":unnamed" has an empty name and "e:" an empty file name. The s suffix keeps the
	// zero byte in the last value, making it 3 bytes long.
	http::Request::FetchBlocking(Url("/form"), &status,
		{ { "b", "2" }, { "a:x.txt", "1" }, { ":unnamed", "u" }, { "e:", "w" }, { "z", "a\0b"s } });
	std::vector<Json::Value> requests = Requests();
	ASSERT_EQ(requests.size(), 3u);
	EXPECT_EQ(requests[0]["method"], "POST");
	EXPECT_EQ(requests[0]["body_size"], 0);
	EXPECT_EQ(requests[0]["headers"]["x-custom"], "value");
	EXPECT_FALSE(requests[0]["headers"].isMember("x-split"));
	EXPECT_FALSE(requests[0]["headers"].isMember("x-injected"));
	EXPECT_EQ(requests[1]["method"], "GET");
	EXPECT_EQ(requests[2]["method"], "POST");
	const Json::Value &form = requests[2]["form"];
	// The loop below indexes parts by the form's size, so any other count has to stop the test
	// here.
	ASSERT_EQ(form.size(), 5u);
	const struct
	{
		const char *name;
		// A JSON null means the part had no file name at all, which differs from the empty file
		// name of "e:".
		Json::Value filename;
		const char *value;
		int size;
	} parts[] = {
		{ "", "unnamed", "u", 1 },
		{ "a", "x.txt", "1", 1 },
		{ "b", Json::Value(), "2", 1 },
		{ "e", "", "w", 1 },
		{ "z", Json::Value(), nullptr, 3 },
	};
	for (Json::ArrayIndex i = 0; i < form.size(); i++)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(form[i]["name"], parts[i].name);
		EXPECT_EQ(form[i]["filename"], parts[i].filename);
		EXPECT_EQ(form[i]["size"], parts[i].size);
		// The value with the zero byte has a null here and is checked by size alone, as a plain C
		// string would end at that byte.
		if (parts[i].value)
		{
			EXPECT_EQ(form[i]["value"], parts[i].value);
		}
	}
}

TEST_F(HttpTransferTest, RedirectsStayOnHttps)
{
	Script(R"({"/first": {"redirect": "/second"}, "/second": {"redirect": "/final"}, "/final": {"body": "end"},
		"/loop": {"redirect": "/loop"}, "/plain": {"redirect": "http://127.0.0.1:1/x?Key=secret"}})");
	int status = 0;
	EXPECT_EQ(Fetch(Url("/first"), status), "end");
	EXPECT_EQ(status, 200);
	testing::internal::CaptureStderr();
	Fetch(Url("/loop"), status);
	EXPECT_EQ(status, 611);
	// The target's scheme is what ends this: 601 is the unsupported protocol, where a refused
	// connection would have given 607.
	Fetch(Url("/plain"), status);
	EXPECT_EQ(status, 601);
	// Here the service's own address is asked over plain HTTP, so the missing log entry shows that
	// no request was sent.
	Fetch("http://" + Address() + "/final?Key=secret", status);
	EXPECT_EQ(status, 601);
	std::string logged = testing::internal::GetCapturedStderr();
	EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
	// The first request and its two redirects, then eleven of the loop, and nothing for plain HTTP.
	EXPECT_EQ(Requests().size(), 3u + 11u + 1u);
}

// The service's certificate does not chain to the other authority, so the handshake fails and no
// request is logged. The result is the general 600; a CA file that could not be loaded would give
// 618.
TEST_F(HttpTransferTest, OnlyTheConfiguredAuthorityIsTrusted)
{
	// Changing a copy of the current settings keeps the other values as they were when it is
	// applied.
	ClientSettings settings = ClientSettings::Current();
	settings.certificateAuthorityFile = otherAuthority.certificate.string();
	ClientSettings::Apply(settings);
	testing::internal::CaptureStderr();
	int status = 0;
	EXPECT_EQ(Fetch(Url("/x"), status), "");
	EXPECT_EQ(status, 600);
	EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
	EXPECT_TRUE(Requests().empty());
}

TEST_F(HttpTransferTest, UnreachableServersFailWithTheirCodes)
{
	testing::internal::CaptureStderr();
	int status = 0;
	Fetch("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/?Key=secret-one", status);
	EXPECT_EQ(status, 607);
	// 99999 is above the highest port, 65535, so the URL itself is rejected with 606.
	Fetch("https://127.0.0.1:99999/?Key=secret-two", status);
	EXPECT_EQ(status, 606);

	ClientSettings settings = ClientSettings::Current();
	settings.connectTimeout = std::chrono::milliseconds(300);
	ClientSettings::Apply(settings);
	// The kernel completes the TCP connection from the listen queue, but no TLS answer follows, so
	// the 300 ms connect limit has to end the attempt.
	SilentListener silent;
	Fetch("https://127.0.0.1:" + std::to_string(silent.port) + "/?Key=secret-three", status);
	EXPECT_EQ(status, 605);
	std::string logged = testing::internal::GetCapturedStderr();
	// One log line for each of the three failures, none holding the query's key.
	EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 3) << logged;
	EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
}

TEST_F(HttpTransferTest, ShortBigAndStalledBodiesNeverSucceed)
{
	ClientSettings settings = ClientSettings::Current();
	// The limit of 1000 bytes is inclusive: "/exact" reaches it and succeeds, while both bodies of
	// 5000 fail, with or without an announced length.
	settings.replyLimit = 1000;
	settings.stallTimeout = std::chrono::seconds(1);
	ClientSettings::Apply(settings);
	Script(R"({"/cut": {"body_size": 1000, "cut_after": 100},
		"/announced-big": {"body_size": 5000},
		"/unannounced-big": {"body_size": 5000, "no_length": true},
		"/exact": {"body_size": 1000},
		"/stalled": {"body_size": 1000, "stall_after": 0}})");
	testing::internal::CaptureStderr();
	int status = 0;
	// The 100 bytes that came before the cut are returned with the failure, so callers must judge
	// by the status and not by a non-empty body.
	EXPECT_EQ(Fetch(Url("/cut"), status), ByteString(100, 'x'));
	EXPECT_EQ(status, 600);
	Fetch(Url("/announced-big"), status);
	EXPECT_EQ(status, 600);
	ByteString body = Fetch(Url("/unannounced-big"), status);
	EXPECT_EQ(status, 600);
	// With no length announced the excess shows only while receiving, and what was kept must still
	// be within the limit.
	EXPECT_LE(body.size(), 1000u);
	EXPECT_EQ(Fetch(Url("/exact"), status).size(), 1000u);
	EXPECT_EQ(status, 200);
	EXPECT_EQ(Fetch(Url("/stalled"), status), "");
	EXPECT_EQ(status, 605);
	testing::internal::GetCapturedStderr();
}

TEST_F(HttpTransferTest, StatusesAboveTheHttpRangeAreKeptAndLogged)
{
	Script(R"({"/odd": {"status": 700, "body": "strange"}})");
	testing::internal::CaptureStderr();
	int status = 0;
	EXPECT_EQ(Fetch(Url("/odd?Key=secret"), status), "strange");
	EXPECT_EQ(status, 700);
	// The log gets a bare line break, so neither the query nor the body appears in it.
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
}

TEST_F(HttpTransferTest, ProgressShowsTheAnnouncedAndTheReceived)
{
	Script(R"({"/slow": {"body_size": 1000, "stall_after": 100}})");
	auto *request = new http::Request(Url("/slow"));
	// Start values that no progress report gives, so the zeros below prove that both were written
	// before the start.
	int total = -5;
	int received = -5;
	request->CheckProgress(&total, &received);
	EXPECT_EQ(total, 0);
	EXPECT_EQ(received, 0);
	EXPECT_FALSE(request->CheckStarted());
	request->Start();
	EXPECT_TRUE(request->CheckStarted());
	EXPECT_TRUE(fake_service::WaitFor(
		[&] {
			request->CheckProgress(&total, &received);
			// The service stalls after 100 of 1000 bytes, which holds the transfer at a point the
			// polling can catch.
			return received == 100;
		},
		std::chrono::seconds(10)));
	EXPECT_EQ(total, 1000);
	EXPECT_FALSE(request->CheckDone());
	request->CheckProgress(nullptr, nullptr);
	// Cancel gives the request up in place of Finish; the pointer must not be used after either of
	// them.
	request->Cancel();
}

TEST_F(HttpTransferTest, PollingOwnersCollectWithoutWaiting)
{
	Script(R"({"/a": {"body": "first"}, "/b": {"body": "second", "delay": 0.2}})");
	auto *first = new http::Request(Url("/a"));
	auto *second = new http::Request(Url("/b"));
	first->Start();
	second->Start();
	// A second start changes nothing: the log at the end holds two requests, not three.
	first->Start();
	EXPECT_TRUE(fake_service::WaitFor([&] { return first->CheckDone() && second->CheckDone(); }, std::chrono::seconds(10)));
	int status = 0;
	// Collected in the reverse order of starting, since each request keeps its own result until
	// its Finish.
	EXPECT_EQ(second->Finish(&status), "second");
	EXPECT_EQ(status, 200);
	EXPECT_EQ(first->Finish(nullptr), "first");
	EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(HttpTransferTest, GivenUpRequestsAreDeletedByTheManager)
{
	Script(R"({"/slow": {"body": "late", "delay": 5}})");
	(new http::Request(Url("/never")))->Cancel();
	auto *running = new http::Request(Url("/slow"));
	running->Start();
	// Waiting until the service has seen the request makes the cancel hit a transfer under way,
	// inside its 5 second delay.
	ASSERT_TRUE(WaitForRequests(1));
	running->Cancel();
	auto *unstarted = new http::Request(Url("/unstarted"));
	int status = -1;
	// Finish on a request never started returns at once with an empty body and writes status 0
	// over the -1.
	EXPECT_EQ(unstarted->Finish(&status), "");
	EXPECT_EQ(status, 0);
	// What is left to delete goes in the manager's next passes; the leak check at exit sees the rest.
	int after = 0;
	EXPECT_EQ(Fetch(Url("/other"), after), "");
	EXPECT_EQ(after, 404);
}
}
