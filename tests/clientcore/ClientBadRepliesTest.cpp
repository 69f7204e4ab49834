// Bad answers end to end: each failing server, through the request layer and the reply check, leaves a last
// error that says what went wrong.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/http/Request.h"
#include "FakeService.h"
#include "LoopbackPorts.h"

namespace
{
using BadRepliesTest = FakeServiceTest;

// The path holds a full URL. With prefixOnly set, lastError is just the start of the expected
// text, which leaves the JSON reader's further wording open.
struct BadReplyCase
{
	std::string path;
	std::string lastError;
	bool prefixOnly;
};

TEST_F(BadRepliesTest, EveryFailureLeavesAReadableLastError)
{
	ClientSettings settings = ClientSettings::Current();
	// The limit lies between the scripted sizes: 5000 bytes exceed it, while the 1000 and 100 byte
	// replies stay below and so fail for their own reasons.
	settings.replyLimit = 4096;
	settings.stallTimeout = std::chrono::seconds(1);
	settings.connectTimeout = std::chrono::milliseconds(300);
	ClientSettings::Apply(settings);
	Script(R"({"/malformed": {"body": "{\"Status\": "},
		"/wrong-type": {"body": "{\"Status\": \"one\"}"},
		"/error-page": {"status": 503, "body": "<html>busy</html>"},
		"/empty": {"body": ""},
		"/truncated": {"body_size": 1000, "cut_after": 10},
		"/oversized": {"body_size": 5000},
		"/stalled": {"body_size": 100, "stall_after": 0}})");
	// Has to outlive the loop: its port must stay open so that the request times out, while
	// ClosedPort gives the refused case.
	SilentListener silent;
	const BadReplyCase cases[] = {
		{ Url("/malformed"), "Could not read response: * Line 1", true },
		{ Url("/wrong-type"), "Could not read response: ", true },
		{ Url("/error-page"), "HTTP Error 503: Service Unavailable", false },
		{ Url("/empty"), "HTTP Error 603: Malformed Response", false },
		{ Url("/truncated"), "HTTP Error 600: Internal Client Error", false },
		{ Url("/oversized"), "HTTP Error 600: Internal Client Error", false },
		{ Url("/stalled"), "HTTP Error 605: Request Timed Out", false },
		{ "https://127.0.0.1:" + std::to_string(silent.port) + "/", "HTTP Error 605: Request Timed Out", false },
		{ "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/", "HTTP Error 607: Connection Refused", false },
	};
	Client client;
	testing::internal::CaptureStderr();
	for (const BadReplyCase &bad : cases)
	{
		SCOPED_TRACE(bad.path);
		int status = 0;
		// Expected codes from 600 up lie outside HTTP's own range, so they name failures that no
		// server reported as a status.
		ByteString body = http::Request::FetchBlocking(bad.path, &status, {});
		EXPECT_EQ(client.CheckServerReply(body, status, true), WebCallFailed);
		std::string lastError = client.GetLastError().EncodeUtf8();
		if (bad.prefixOnly)
		{
			// Searching backwards from position 0 can match at the start only, which makes this a
			// prefix test.
			EXPECT_EQ(lastError.rfind(bad.lastError, 0), 0u) << lastError;
		}
		else
		{
			EXPECT_EQ(lastError, bad.lastError);
		}
	}
	testing::internal::GetCapturedStderr();
}
}
