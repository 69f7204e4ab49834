// Scripts' web requests against the loopback HTTPS service: what goes out (headers in name order, empty and
// multipart POSTs), polling a stalled answer without waiting, collection, and the argument errors of "http".
#include "ScriptTestSupport.h"

#include "FakeService.h"

#include <chrono>

namespace
{
class LuaHTTPTest : public ScriptTest
{
protected:
	// The script fixture comes first and the service second. TearDown takes them down the other
	// way round.
	void SetUp() override
	{
		ScriptTest::SetUp();
		service = std::make_unique<LoopbackService>();
		service->Start();
	}
	void TearDown() override
	{
		service->Stop();
		service.reset();
		ScriptTest::TearDown();
	}

	// Sets the global name to the request that the expression starts.
	void Start(const std::string &name, const std::string &expression)
	{
		// Starts at -1, so the check passes only if Run stored a 0. A failed ASSERT leaves just
		// this helper, and the calling test goes on.
		int status = -1;
		std::string error = Run(name + " = " + expression, &status);
		ASSERT_EQ(status, 0) << error;
	}
	// Polls from the script side and gives up with false after 20 seconds. A request that is
	// "dead" never becomes "done", so waiting for one uses up the whole time.
	bool WaitUntilDone(const std::string &name)
	{
		return fake_service::WaitFor([&] { return Run("return " + name + ":status()") == "done"; },
			std::chrono::seconds(20));
	}
	// Makes a Lua string literal of the full address. Nothing is escaped, so the path must hold no
	// quotes or backslashes.
	std::string Quoted(const std::string &path)
	{
		return "\"" + service->Url(path) + "\"";
	}

	std::unique_ptr<LoopbackService> service;
};

TEST_F(LuaHTTPTest, AGetSendsItsHeadersInNameOrderAndIsCollectedOnce)
{
	service->Script(R"({"/page": {"status": 203, "body": "hello"}})");
	// The table names B before A, and the number 1 stands for a text value. The service must see
	// the text "1", and the names in sorted order.
	Start("r", "http.get(" + Quoted("/page") + ", { B = '2', A = 1, ['X-Tail'] = 'z' })");
	ASSERT_TRUE(WaitUntilDone("r"));
	// The first finish hands over body and status and uses up the request. After that it is
	// "dead", and finish and progress return no values at all, which select('#') tells apart from
	// a returned nil.
	EXPECT_EQ(Run("local body, status = r:finish() return body .. '|' .. status"), "hello|203");
	EXPECT_EQ(Run("return r:status()"), "dead");
	EXPECT_EQ(Run("return select('#', r:finish())"), "0");
	EXPECT_EQ(Run("return select('#', r:progress())"), "0");
	EXPECT_EQ(Run("r:cancel() return r:status()"), "dead");
	std::vector<Json::Value> requests = service->Requests();
	ASSERT_EQ(requests.size(), 1u);
	EXPECT_EQ(requests[0]["method"], "GET");
	EXPECT_EQ(requests[0]["headers"]["a"], "1");
	EXPECT_EQ(requests[0]["headers"]["b"], "2");
	// A parsed JSON object does not keep the order of its members, so the order of the headers is
	// read from the positions in the raw log. Names appear there in lower case.
	std::string raw = service->RawLog();
	size_t a = raw.find("\"a\": \"1\"");
	size_t b = raw.find("\"b\": \"2\"");
	size_t tail = raw.find("\"x-tail\": \"z\"");
	ASSERT_NE(a, std::string::npos);
	EXPECT_LT(a, b);
	EXPECT_LT(b, tail);
}

TEST_F(LuaHTTPTest, ANumberInPlaceOfTheHeadersIsAPlainGet)
{
	service->Script(R"({"/plain": {"body": "ok"}})");
	// The 5 in place of a table is ignored: no error is raised, and no header of that name goes
	// out.
	Start("r", "http.get(" + Quoted("/plain") + ", 5)");
	ASSERT_TRUE(WaitUntilDone("r"));
	EXPECT_EQ(Run("local body, status = r:finish() return body .. '|' .. status"), "ok|200");
	std::vector<Json::Value> requests = service->Requests();
	ASSERT_EQ(requests.size(), 1u);
	EXPECT_EQ(requests[0]["method"], "GET");
	EXPECT_FALSE(requests[0]["headers"].isMember("5"));
}

TEST_F(LuaHTTPTest, PostsAreEmptyOrMultipartFormsInNameOrder)
{
	service->Script(R"({"*": {"body": ""}})");
	Start("empty", "http.post(" + Quoted("/empty") + ")");
	// A field key of the form 'file:notes.txt' is split at the colon into the field name and the
	// file name. The fields are given as b, a and must arrive as a, b, file.
	Start("form", "http.post(" + Quoted("/form") + ", { b = 'two', a = 1, ['file:notes.txt'] = 'text' }, { ['X-One'] = 'y' })");
	ASSERT_TRUE(WaitUntilDone("empty"));
	ASSERT_TRUE(WaitUntilDone("form"));
	EXPECT_EQ(Run("local body, status = empty:finish() return '[' .. body .. ']' .. status"), "[]200");
	EXPECT_EQ(Run("local body, status = form:finish() return status"), "200");
	std::vector<Json::Value> requests = service->Requests();
	ASSERT_EQ(requests.size(), 2u);
	// Both requests are under way at the same time and may arrive in either order, so they are
	// told apart by path.
	const Json::Value &emptyPost = requests[0]["path"] == "/empty" ? requests[0] : requests[1];
	const Json::Value &formPost = requests[0]["path"] == "/empty" ? requests[1] : requests[0];
	EXPECT_EQ(emptyPost["method"], "POST");
	EXPECT_EQ(emptyPost["body_size"], 0);
	// Without a form table the POST has a body of zero bytes and is not sent as an empty multipart
	// form.
	EXPECT_FALSE(emptyPost.isMember("form"));
	EXPECT_EQ(formPost["method"], "POST");
	EXPECT_EQ(formPost["headers"]["x-one"], "y");
	const Json::Value &parts = formPost["form"];
	ASSERT_EQ(parts.size(), 3u);
	EXPECT_EQ(parts[0]["name"], "a");
	EXPECT_EQ(parts[0]["value"], "1");
	EXPECT_EQ(parts[1]["name"], "b");
	EXPECT_EQ(parts[1]["value"], "two");
	EXPECT_EQ(parts[2]["name"], "file");
	EXPECT_EQ(parts[2]["filename"], "notes.txt");
	EXPECT_EQ(parts[2]["value"], "text");
}

TEST_F(LuaHTTPTest, EveryMethodReturnsAtOnceWhileTheAnswerStalls)
{
	// The service announces 1000 bytes, sends 10 and then holds back the rest, so the request
	// stays unfinished for the whole test.
	service->Script(R"({"/stalled": {"body_size": 1000, "stall_after": 10}})");
	Start("r", "http.get(" + Quoted("/stalled") + ")");
	ASSERT_TRUE(service->WaitForRequests(1));
	auto started = std::chrono::steady_clock::now();
	EXPECT_EQ(Run("return r:status()"), "running");
	// Calling finish too early gives an empty body and status 0, and does not use up the request:
	// the next line still finds it running.
	EXPECT_EQ(Run("local body, status = r:finish() return '[' .. body .. ']' .. status"), "[]0");
	EXPECT_EQ(Run("return r:status()"), "running");
	// Only the types are checked, as the first bytes may not have arrived yet. The type names are
	// returned only in a Lua without math.type.
	EXPECT_EQ(Run("local total, received = r:progress() return math.type and 0 or type(total) .. type(received)"),
		"numbernumber");
	// Waits for the total and the received count to settle at 1000 and 10.
	EXPECT_TRUE(fake_service::WaitFor([&] { return Run("return r:progress()") == "1000, 10"; },
		std::chrono::seconds(20)));
	EXPECT_EQ(Run("r:cancel() return r:status()"), "dead");
	// Cancelling a second time changes nothing, and a cancelled request has no result to collect.
	EXPECT_EQ(Run("r:cancel() return select('#', r:finish())"), "0");
	// Covers all the calls above, the polling included, so none of them may wait for the bytes
	// that are held back.
	EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

// Dropped requests are given up: the request layer deletes them, which the leak checker sees otherwise.
TEST_F(LuaHTTPTest, CollectingARequestGivesItUp)
{
	// One request is still running and one is done when they are dropped, so both states are
	// collected.
	service->Script(R"({"/stalled": {"body_size": 1000, "stall_after": 0}, "/quick": {"body": "q"}})");
	Start("running", "http.get(" + Quoted("/stalled") + ")");
	Start("done", "http.get(" + Quoted("/quick") + ")");
	ASSERT_TRUE(WaitUntilDone("done"));
	// Makes sure that both requests have reached the service before their objects go away.
	ASSERT_TRUE(service->WaitForRequests(2));
	int status = -1;
	// Lua finalises a userdata in one collection and frees its memory in a later one, hence two
	// calls.
	Run("running = nil done = nil collectgarbage() collectgarbage()", &status);
	EXPECT_EQ(status, 0);
	// A fresh request shows that the request layer still works after the others were given up.
	Start("after", "http.get(" + Quoted("/quick") + ")");
	ASSERT_TRUE(WaitUntilDone("after"));
	// The extra parentheses keep the body and drop the status.
	EXPECT_EQ(Run("return (after:finish())"), "q");
}

TEST_F(LuaHTTPTest, APlainHttpAddressEndsWithTheRequestLayersStatus)
{
	Start("r", "http.get('http://127.0.0.1:1/')");
	ASSERT_TRUE(WaitUntilDone("r"));
	// The call itself raises no error: the failure comes back through finish as an empty body and
	// a status of 601.
	EXPECT_EQ(Run("local body, status = r:finish() return '[' .. body .. ']' .. status"), "[]601");
}

struct BadCall
{
	const char *line;
	const char *error;
};

TEST_F(LuaHTTPTest, BadArgumentsRaiseClearErrorsBeforeAnyRequest)
{
	// The expected text need only be part of the message. The last three cases call a method with
	// a dot, so the wrong value lands where the request belongs. They do start a request first,
	// but to port 1 and not to the service, so its log stays empty.
	const BadCall cases[] = {
		{ "http.get()", "bad argument #1 to 'get' (string expected, got no value)" },
		{ "http.get({})", "bad argument #1 to 'get' (string expected, got table)" },
		{ "http.post(nil, {})", "bad argument #1 to 'post' (string expected, got nil)" },
		{ "http.get('https://127.0.0.1:1/', { A = {} })", "Header names and values must be strings or numbers" },
		{ "http.get('https://127.0.0.1:1/', { [true] = 'x' })", "Header names and values must be strings or numbers" },
		{ "http.post('https://127.0.0.1:1/', { f = print })", "Form field names and values must be strings or numbers" },
		{ "http.post('https://127.0.0.1:1/', {}, { h = false })", "Header names and values must be strings or numbers" },
		{ "http.get('https://127.0.0.1:1/').status(5)",
			"bad argument #1 to 'status' (HTTPRequest expected, got number)" },
		{ "http.get('https://127.0.0.1:1/').finish({})",
			"bad argument #1 to 'finish' (HTTPRequest expected, got table)" },
		{ "http.get('https://127.0.0.1:1/').progress()",
			"bad argument #1 to 'progress' (HTTPRequest expected, got no value)" },
	};
	for (const BadCall &call : cases)
	{
		// Starts at 0, so the check for a failure passes only if Run stored another value.
		int status = 0;
		std::string error = Run(std::string("local _ = ") + call.line, &status);
		EXPECT_NE(status, 0) << call.line;
		EXPECT_NE(error.find(call.error), std::string::npos) << call.line << ": " << error;
	}
	EXPECT_TRUE(service->Requests().empty());
	// The names are sorted because pairs has no fixed order. The table must hold these two
	// functions and nothing else.
	EXPECT_EQ(Run("local names = {} for name in pairs(http) do names[#names + 1] = name end table.sort(names) "
				  "return table.concat(names, ',')"),
		"get,post");
}

// Numbers become their usual text, whatever their value.
TEST_F(LuaHTTPTest, NumbersOfAnyValueBecomeTheirText)
{
	service->Script(R"({"*": {"body": ""}})");
	Start("r", "http.get(" + Quoted("/n") + ", { ['X-Huge'] = 2^53, ['X-Inf'] = 1/0, ['X-Neg'] = -3.5 })");
	ASSERT_TRUE(WaitUntilDone("r"));
	Run("r:finish()");
	std::vector<Json::Value> requests = service->Requests();
	ASSERT_EQ(requests.size(), 1u);
	// Lua writes numbers with 14 significant digits, so 2^53 = 9007199254740992 is rounded to
	// 9.007199254741e+15.
	EXPECT_EQ(requests[0]["headers"]["x-huge"], "9.007199254741e+15");
	EXPECT_EQ(requests[0]["headers"]["x-inf"], "inf");
	EXPECT_EQ(requests[0]["headers"]["x-neg"], "-3.5");
}
}
