// Secrets stay secret: while a user is signed in, failing web calls of every kind (error statuses, pages,
// unreadable answers, cut bodies, unreachable servers) put no password, password hash, session id or key, and
// no URL with its "Key=" value, on standard output, standard error or into a message.
#include <functional>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveInfo.h"
#include "client/http/ImageRequest.h"
#include "client/http/UserInfoRequests.h"
#include "FakeService.h"
#include "LoopbackPorts.h"
#include "WebCallSupport.h"

namespace
{
using namespace web_call;

// Distinctive texts, so that finding one in the output cannot be chance.
const char sessionId[] = "SESSIONID1234";
const char sessionKey[] = "SESSIONKEY5678";
const char password[] = "hunter2pw";
// MD5 of the password, and MD5 of "sandy-" and that digest: what the sign-in computes.
const char passwordDigest[] = "58b59d00d5227521450ec692178f2f9a";
// The digest and this hash are both searched for, because either would give away something derived
// from the password.
const char passwordHash[] = "fd3ad480fb011abd010e04d3b9949459";

// Every call the client makes, each leaving the texts it shows in the list.
void MakeEveryCall(Client &client, std::vector<std::string> &messages)
{
	// The next call replaces the last error, so the text is taken straight after each call.
	auto keep = [&] { messages.push_back(client.GetLastError().EncodeUtf8()); };
	int total = 0;
	client.SearchSaves(0, 20, String(U"sand"), "date", "Favourites", total);
	keep();
	client.GetSave(1, 2);
	keep();
	client.GetSaveData(1, 2);
	keep();
	SaveInfo save(1, 0, 0, 0, 0, "sandy", String(U"name"));
	save.SetGameSave(new GameSave(4, 4));
	client.UploadSave(save);
	keep();
	// These calls share a return type and can run in one loop. Their status is ignored, because
	// just the texts they leave matter here.
	const std::function<WebCallStatus()> calls[] = {
		[&] { return client.VoteSave(1, 1); },
		[&] { return client.FavouriteSave(1, true); },
		[&] { return client.FavouriteSave(1, false); },
		[&] { return client.DeleteSave(1); },
		[&] { return client.UnpublishSave(1); },
		[&] { return client.PublishSave(1); },
		[&] { return client.AddComment(1, String(U"c")); },
		[&] { return client.ReportSave(1, String(U"r")); },
	};
	for (const auto &call : calls)
	{
		call();
		keep();
	}
	client.AddTag(1, "t");
	keep();
	client.RemoveTag(1, "t");
	keep();
	client.GetTags(0, 10, String(U"q"), total);
	keep();
	User user;
	client.Login("sandy", password, user);
	keep();
	// DoneRequest can give a null pointer, in which case there is nothing to finish or to keep.
	if (auto *request = DoneRequest<http::GetUserInfoRequest>(ByteString("sandy")))
	{
		request->Finish();
		keep();
	}
	UserInfo info(42, 0, "sandy", String(U"b"), String(U"l"), "", 0, 0, 0, 0, 0, 0);
	// std::ref passes info through the template as a reference instead of a copy.
	if (auto *request = DoneRequest<http::SaveUserInfoRequest>(std::ref(info)))
	{
		request->Finish();
		keep();
	}
	if (auto *request = DoneRequest<http::AvatarRequest>(ByteString("sandy"), 8, 8))
	{
		// No last error is kept for the avatar; its request is covered by the search of the two
		// streams.
		request->Finish();
	}
	client.StartClient("", false);
	// The condition polls the server itself, so the message can arrive while waiting. Running out
	// the ten seconds is no failure: the placeholder is then kept like any other text.
	fake_service::WaitFor(
		[&] {
			client.PollServer();
			return client.GetMessageOfTheDay() != String("Fetching the message of the day...");
		},
		std::chrono::seconds(10));
	messages.push_back(client.GetMessageOfTheDay().EncodeUtf8());
}

using SecretsTest = FakeServiceTest;

TEST_F(SecretsTest, FailingCallsWhileSignedInShowNoSecret)
{
	const char *failures[] = {
		R"({"status": 500, "body": "<html>oops</html>"})",
		R"({"status": 700, "body": ""})",
		R"({"body": "<html>not json</html>"})",
		R"({"body": "Error: 502"})",
		R"({"body": "{\"Status\": 0}"})",
		R"({"body": "[1, {\"Status\": 2}]"})",
		R"({"body": ""})",
		R"({"body_size": 500, "cut_after": 20})",
		R"({"redirect": "/loop"})",
	};
	Client client;
	User user = SignedInUser();
	user.SessionID = sessionId;
	user.SessionKey = sessionKey;
	// Both this client and the shared instance hold the session, so calls that consult either one
	// have secrets to leak.
	client.SetSignedInUser(user);
	Client::Instance().SetSignedInUser(user);
	std::vector<std::string> messages;
	// One capture spans every round, including the unreachable servers after the loop.
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	for (const char *failure : failures)
	{
		// "/loop" redirects to itself, so the failure that redirects there never reaches an
		// answer.
		Script(std::string(R"({"/loop": {"redirect": "/loop"}, "*": )") + failure + "}");
		MakeEveryCall(client, messages);
		client.ShutDownClient();
		// After a shutdown new requests are refused, so the manager is started again; otherwise
		// later rounds would not reach the fake service.
		http::RequestManager::Ref().Initialise("");
	}
	ClientSettings unreachable = ClientSettings::Current();
	// The three addresses get the same closed port, so the last round meets refused connections
	// instead of bad answers.
	unreachable.mainServer = unreachable.staticServer = unreachable.alternativeServer =
		"127.0.0.1:" + std::to_string(ClosedPort());
	ClientSettings::Apply(unreachable);
	MakeEveryCall(client, messages);
	std::string output = testing::internal::GetCapturedStdout();
	std::string errors = testing::internal::GetCapturedStderr();
	client.ShutDownClient();
	// Without this check the searches below would also pass if nothing had been printed.
	EXPECT_NE(errors, "") << "the failures reached no stream, so the search proves nothing";
	// This shows that the last round really tried to connect and that its text was collected.
	EXPECT_NE(std::find(messages.begin(), messages.end(), "HTTP Error 607: Connection Refused"), messages.end());
	// "Key=" finds a URL that carries a key, whatever the value is.
	for (const char *secret : { sessionId, sessionKey, password, passwordDigest, passwordHash, "Key=" })
	{
		EXPECT_EQ(output.find(secret), std::string::npos) << secret << " in standard output:\n" << output;
		EXPECT_EQ(errors.find(secret), std::string::npos) << secret << " in standard error:\n" << errors;
		for (const std::string &message : messages)
		{
			EXPECT_EQ(message.find(secret), std::string::npos) << secret << " in the message " << message;
		}
	}
}
}
