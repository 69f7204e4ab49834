// The reply check and the last error: every verdict and text, and the copies each thread keeps.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "client/Client.h"
#include "client/http/Request.h"
#include "ScratchFolder.h"

namespace
{
// One reply with the verdict and the last error it should lead to.
struct ReplyCase
{
	std::string body;
	int status;
	// Picks the rule for the body: JSON with an optional "Status", or plain text that must begin
	// with "OK".
	bool json;
	WebCallStatus result;
	// The last error, or its beginning when prefixOnly.
	std::string lastError;
	// Set for rows whose text ends with the parser's own wording, which is not spelled out in
	// full.
	bool prefixOnly = false;
};

class ServerReplyTest : public testing::Test
{
protected:
	ScratchFolder folder;
	Client client;
};

TEST_F(ServerReplyTest, VerdictsAndLastErrors)
{
	using namespace std::string_literals;
	// The HTTP status comes first: 302 passes with any body, while 201 fails even with "OK". An
	// empty body with 200 counts as 603. In JSON, a "Status" other than 1 fails with its "Error"
	// text, and a missing "Status" passes. "Error: 502" in place of JSON is read as that HTTP
	// status, but in plain text it stays as it is. In a plain reply the invalid byte ff becomes
	// U+00FF, encoded as c3 bf.
	const ReplyCase cases[] = {
		{ "", 404, false, WebCallFailed, "HTTP Error 404: Not Found" },
		{ "<html>missing</html>", 404, true, WebCallFailed, "HTTP Error 404: Not Found" },
		{ "whatever", 302, true, WebCallOk, "" },
		{ "", 302, false, WebCallOk, "" },
		{ "", 604, true, WebCallFailed, "HTTP Error 604: Network Not Available" },
		{ "{}", 500, true, WebCallFailed, "HTTP Error 500: Internal Server Error" },
		{ "OK", 201, false, WebCallFailed, "HTTP Error 201: Created" },
		{ "", 200, false, WebCallFailed, "HTTP Error 603: Malformed Response" },
		{ "", 200, true, WebCallFailed, "HTTP Error 603: Malformed Response" },
		{ "OK", 200, false, WebCallOk, "" },
		{ "OK 4512", 200, false, WebCallOk, "" },
		{ "O", 200, false, WebCallFailed, "O" },
		{ "You must be signed in to vote.", 200, false, WebCallFailed, "You must be signed in to vote." },
		{ "caf\xc3\xa9 \xff", 200, false, WebCallFailed, "caf\xc3\xa9 \xc3\xbf" },
		{ "{}", 200, true, WebCallOk, "" },
		{ "[]", 200, true, WebCallOk, "" },
		{ "null", 200, true, WebCallOk, "" },
		{ "5", 200, true, WebCallOk, "" },
		{ "\"text\"", 200, true, WebCallOk, "" },
		{ R"({"Status": 1, "Error": "ignored"})", 200, true, WebCallOk, "" },
		{ R"({"Error": "only an error"})", 200, true, WebCallOk, "" },
		{ R"({"Status": 0})", 200, true, WebCallFailed, "Unspecified Error" },
		{ R"({"Status": 2, "Error": "Tag too long"})", 200, true, WebCallFailed, "Tag too long" },
		{ R"({"Status": 0, "Error": "caf\u00e9"})", 200, true, WebCallFailed, "caf\xc3\xa9" },
		{ R"({"Status": 0, "Error": 17})", 200, true, WebCallFailed, "17" },
		{ R"({"Status": "1"})", 200, true, WebCallFailed, "Could not read response: ", true },
		{ R"({"Status": 0, "Error": {"a": 1}})", 200, true, WebCallFailed, "Could not read response: ", true },
		{ "[1, 2]", 200, true, WebCallFailed, "Could not read response: ", true },
		{ "Error: 502", 200, true, WebCallFailed, "HTTP Error 502: Bad Gateway" },
		{ "Error: 404", 200, true, WebCallFailed, "HTTP Error 404: Not Found" },
		{ "Error: abc", 200, true, WebCallFailed, "Could not read response: * Line 1, Column 1", true },
		{ "Error: ", 200, true, WebCallFailed, "Could not read response: ", true },
		{ "<html><body>Down</body></html>", 200, true, WebCallFailed, "Could not read response: * Line 1, Column 1", true },
		{ "Error: 502", 200, false, WebCallFailed, "Error: 502" },
	};
	for (const ReplyCase &reply : cases)
	{
		SCOPED_TRACE(reply.body + " " + std::to_string(reply.status));
		// An old text is planted first, so an empty last error after a good reply proves that it
		// was cleared.
		client.SetLastError(String("left from before"));
		EXPECT_EQ(client.CheckServerReply(reply.body, reply.status, reply.json), reply.result);
		std::string lastError = client.GetLastError().EncodeUtf8();
		if (reply.prefixOnly)
		{
			// Searching backwards from position 0 can match only at the start, so this tests for a
			// prefix.
			EXPECT_EQ(lastError.rfind(reply.lastError, 0), 0u) << lastError;
			// Something must follow the fixed words, so the reason is not empty.
			EXPECT_GT(lastError.size(), std::string("Could not read response: ").size()) << lastError;
		}
		else
		{
			EXPECT_EQ(lastError, reply.lastError);
		}
		// With a single thread, its own copy and the client's shared copy agree.
		EXPECT_EQ(Client::GetThreadLastError(), client.GetLastError());
	}
}

TEST_F(ServerReplyTest, ADisabledNetworkReadsAsNetworkNotAvailable)
{
	int status = 0;
	// Nothing in this test starts the request manager, so the fetch ends at once with 604 and an
	// empty body.
	ByteString body = http::Request::FetchBlocking("https://127.0.0.1:1/Browse.json", &status, {});
	EXPECT_EQ(client.CheckServerReply(body, status, true), WebCallFailed);
	EXPECT_EQ(client.GetLastError(), String("HTTP Error 604: Network Not Available"));
}

// Two workers fail one after the other; each still reads the text of its own failure.
TEST_F(ServerReplyTest, EachThreadKeepsItsOwnLastError)
{
	std::mutex mutex;
	std::condition_variable changed;
	// Counts the failures so far: 1 after the first worker's, 2 after the second's. It is read and
	// changed under the mutex.
	int stage = 0;
	auto waitFor = [&](int wanted) {
		std::unique_lock lock(mutex);
		// Testing for at least the wanted stage means a thread that arrives late does not wait for
		// a signal already given.
		changed.wait(lock, [&] { return stage >= wanted; });
	};
	auto advance = [&] {
		std::lock_guard lock(mutex);
		stage++;
		changed.notify_all();
	};
	String mainOwn = Client::GetThreadLastError();
	String firstOwn;
	String firstShared;
	std::thread first([&] {
		client.CheckServerReply("", 404, true);
		advance();
		// The first worker reads its texts after the second has failed; reading earlier would not
		// show whether they were overwritten.
		waitFor(2);
		firstOwn = Client::GetThreadLastError();
		firstShared = client.GetLastError();
	});
	std::thread second([&] {
		waitFor(1);
		client.CheckServerReply("{\"Status\": 0, \"Error\": \"second\"}", 200, true);
		advance();
	});
	// Joining also makes the strings written by the first worker visible to this thread.
	first.join();
	second.join();
	EXPECT_EQ(firstOwn, String("HTTP Error 404: Not Found"));
	// The client's shared text belongs to whichever thread failed last.
	EXPECT_EQ(firstShared, String("second"));
	EXPECT_EQ(client.GetLastError(), String("second"));
	// The main thread checked no reply in between, so its own text is unchanged.
	EXPECT_EQ(Client::GetThreadLastError(), mainOwn);
}
}
