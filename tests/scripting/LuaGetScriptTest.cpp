// The legacy script download against a loopback HTTPS service with a test authority: the install prompt comes
// before any request, only a whole 200 answer is written, and running executes exactly what was written.
#include "ScriptTestSupport.h"

#include "FakeService.h"
#include "client/http/StatusText.h"

#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The loopback service's fixture, driven from a script test's own set-up and tear-down.
class ScriptService : public FakeServiceTest
{
public:
	// The test framework leaves this method abstract. An empty body lets the fixture be created as
	// an ordinary object inside another test.
	void TestBody() override
	{
	}
	// The framework does not run this object as a test, so its set-up and tear-down must be called
	// by hand.
	void Start()
	{
		SetUp();
	}
	void Stop()
	{
		TearDown();
	}
	using FakeServiceTest::Requests;
	using FakeServiceTest::Script;
};

class GetScriptTest : public ScriptTest
{
protected:
	void SetUp() override
	{
		ScriptTest::SetUp();
		frontEnd.SetFrameLimit(8);
		service = std::make_unique<ScriptService>();
		service->Start();
	}
	// Undoes SetUp in reverse: the service ends before the script fixture it was built on.
	void TearDown() override
	{
		service->Stop();
		service.reset();
		ScriptTest::TearDown();
	}
	// Sets the service's answer for script number 7, query string included, so the tests that use
	// this helper must ask for that number. A later call gives the same path a new answer.
	void Reply(int status, const std::string &body)
	{
		Json::Value reply;
		reply["status"] = status;
		reply["body"] = body;
		Json::Value replies;
		replies["/scripts/main.lua?get=7"] = reply;
		service->Script(Json::writeString(Json::StreamWriterBuilder(), replies));
	}
	std::unique_ptr<ScriptService> service;
};

TEST_F(GetScriptTest, AnAcceptedDownloadIsWrittenAndRunFromTheWrittenBytes)
{
	// The script adds one to a global, so a result of "1" shows that it ran exactly once.
	Reply(200, "downloaded = (downloaded or 0) + 1");
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("qzl.getscript(7, 'got.lua', 1, 0) return downloaded"), "1");
	EXPECT_EQ(ReadTextFile("got.lua"), "downloaded = (downloaded or 0) + 1");
	ASSERT_EQ(service->Requests().size(), 1u);
	EXPECT_EQ(service->Requests()[0]["path"].asString(), "/scripts/main.lua?get=7");
	// The one queued answer was used up, so a single question was asked.
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
}

TEST_F(GetScriptTest, TheBodyEndsAtItsFirstZeroByteAndRunErrorsAreIgnored)
{
	Json::Value reply;
	// Base64 carries the zero byte through the JSON settings. The part before it sets x and then
	// fails, so x being 1 shows that the script ran, while its error does not reach the caller.
	reply["body_base64"] = "eCA9IDEgZXJyb3IoJ2JhZCcpAGdhcmJhZ2U="; // "x = 1 error('bad')\0garbage"
	Json::Value replies;
	replies["/scripts/main.lua?get=7"] = reply;
	service->Script(Json::writeString(Json::StreamWriterBuilder(), replies));
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("qzl.getscript(7, 'got.lua', 1, 0) return x"), "1");
	EXPECT_EQ(ReadTextFile("got.lua"), "x = 1 error('bad')");
}

TEST_F(GetScriptTest, DecliningThePromptFetchesAndWritesNothing)
{
	Reply(200, "ran = true");
	// Three argument forms must behave alike. Each round queues one Escape and checks that it was
	// used, so the question really was asked each time.
	for (const char *line : { "qzl.getscript(7, 'got.lua', 0, 0)", "qzl.getscript(7, 'got.lua', 1, 0)",
			 "qzl.getscript(7, 'got.lua')" })
	{
		SCOPED_TRACE(line);
		AnswerPrompt(ESCAPE_KEY);
		EXPECT_EQ(Run(std::string(line) + " return ran"), "nil");
		EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
	}
	// Checked after the loop, so it covers all three rounds: the refusal comes before any request
	// goes out.
	EXPECT_TRUE(service->Requests().empty());
	EXPECT_FALSE(std::filesystem::exists("got.lua"));
}

TEST_F(GetScriptTest, FailedAnswersRaiseTheirErrorAndWriteNothing)
{
	struct FailureCase
	{
		int status;
		std::string body;
		std::string message;
	};
	// The status is judged before the body: the "Invalid script ID" text under status 500 gives
	// the text for 500, and only under 200 does it raise its own error. An empty body under 200 is
	// a failure too.
	const FailureCase cases[] = {
		{ 200, "", "Server did not return data" },
		{ 404, "missing", http::StatusText(404).EncodeUtf8() },
		{ 500, "Invalid script ID", http::StatusText(500).EncodeUtf8() },
		{ 200, "-- Invalid script ID", "Invalid Script ID" },
	};
	for (const FailureCase &failure : cases)
	{
		SCOPED_TRACE(failure.body);
		Reply(failure.status, failure.body);
		AnswerPrompt(RETURN_KEY);
		// An exact comparison, so the error must come without a script position in front.
		EXPECT_EQ(Run("qzl.getscript(7, 'got.lua', 1, 0)"), failure.message);
		EXPECT_FALSE(std::filesystem::exists("got.lua"));
	}
	// One request for each of the four cases: a failed answer is not tried again.
	EXPECT_EQ(service->Requests().size(), 4u);
}

TEST_F(GetScriptTest, ARedirectIsNotFollowed)
{
	Json::Value moved;
	moved["redirect"] = "/elsewhere.lua";
	moved["body"] = "moved";
	Json::Value elsewhere;
	elsewhere["body"] = "ran = true";
	Json::Value replies;
	replies["/scripts/main.lua?get=7"] = moved;
	// The target exists and would set a global, so following the redirect would show in the
	// global, in the file and in the request count.
	replies["/elsewhere.lua"] = elsewhere;
	service->Script(Json::writeString(Json::StreamWriterBuilder(), replies));
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("qzl.getscript(7, 'got.lua', 1, 0)"), http::StatusText(302).EncodeUtf8());
	EXPECT_EQ(Run("return ran"), "nil");
	EXPECT_FALSE(std::filesystem::exists("got.lua"));
	ASSERT_EQ(service->Requests().size(), 1u);
	EXPECT_EQ(service->Requests()[0]["path"].asString(), "/scripts/main.lua?get=7");
}

TEST_F(GetScriptTest, AnExistingFileIsReplacedOnlyWhenAllowed)
{
	WriteTextFile("got.lua", "old");
	Reply(200, "new");
	// Return accepts the install and Escape then refuses to replace the file. The order of the two
	// answers matters. The refusal is no error, and the old text stays.
	AnswerPrompt(RETURN_KEY);
	AnswerPrompt(ESCAPE_KEY);
	EXPECT_EQ(Run("qzl.getscript(7, 'got.lua')"), "");
	EXPECT_EQ(ReadTextFile("got.lua"), "old");
	AnswerPrompt(RETURN_KEY);
	AnswerPrompt(RETURN_KEY);
	EXPECT_EQ(Run("qzl.getscript(7, 'got.lua')"), "");
	EXPECT_EQ(ReadTextFile("got.lua"), "new");
	WriteTextFile("got.lua", "old");
	AnswerPrompt(RETURN_KEY);
	// With 0 as the last argument the file is replaced without a second question, so one answer is
	// enough.
	EXPECT_EQ(Run("qzl.getscript(7, 'got.lua', 0, 0)"), "");
	EXPECT_EQ(ReadTextFile("got.lua"), "new");
	AnswerPrompt(RETURN_KEY);
	// Missing folders are not created, so the write fails and raises an error.
	EXPECT_EQ(Run("qzl.getscript(7, 'missing/folder/got.lua', 0, 0)"), "Unable to write to file");
	EXPECT_EQ(frontEnd.QueuedFrameCount(), 0);
}

TEST_F(GetScriptTest, BadArgumentsAskNothing)
{
	// No answers are queued, because wrong arguments must be refused before the prompt would open.
	for (const char *line : { "qzl.getscript()", "qzl.getscript('x', 'a')", "qzl.getscript(1)",
			 "qzl.getscript(1, {})", "qzl.getscript(1, 'a', {})", "qzl.getscript(1, 'a', 0, 'x')" })
	{
		SCOPED_TRACE(line);
		EXPECT_NE(Run(line).find("bad argument #"), std::string::npos);
	}
	EXPECT_TRUE(service->Requests().empty());
}
}
