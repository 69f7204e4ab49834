// The request manager's life: refused requests before it runs and after it stopped, blocking calls on several
// threads ended by a shut-down, and a thread that sleeps while nothing is to be done.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "client/http/Request.h"
#include "FakeService.h"

namespace
{
using RequestManagerTest = FakeServiceTest;

// The request-manager thread's count of voluntary context switches, read from /proc; -1 when no thread of
// that name is found.
long ManagerThreadSwitches()
{
	for (const auto &task : std::filesystem::directory_iterator("/proc/self/task"))
	{
		if (ReadTextFile(task.path() / "comm") != "RequestManager\n")
		{
			continue;
		}
		std::ifstream status(task.path() / "status");
		std::string line;
		while (std::getline(status, line))
		{
			if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
			{
				return std::stol(line.substr(line.find(':') + 1));
			}
		}
	}
	return -1;
}

TEST(RequestManagerOffline, RequestsBeforeInitialiseAreRefusedAtOnce)
{
	auto *request = new http::Request("https://127.0.0.1:1/never");
	EXPECT_TRUE(request->CheckDone());
	request->Start();
	EXPECT_FALSE(request->CheckStarted());
	int status = 0;
	EXPECT_EQ(request->Finish(&status), "");
	EXPECT_EQ(status, 604);
	(new http::Request("https://127.0.0.1:1/never"))->Cancel();
	EXPECT_EQ(http::Request::FetchBlocking("https://127.0.0.1:1/never", &status, { { "a", "b" } }), "");
	EXPECT_EQ(status, 604);
	// A manager that never ran shuts down at once.
	http::RequestManager::Ref().Shutdown();
}

TEST_F(RequestManagerTest, ShutdownEndsEveryWaiterOnEveryThread)
{
	Script(R"({"/stalled": {"body_size": 100, "stall_after": 5}, "/delayed": {"body": "x", "delay": 60}})");
	constexpr int callers = 4;
	std::vector<int> statuses(callers, 0);
	std::vector<std::thread> threads;
	for (int i = 0; i < callers; i++)
	{
		threads.emplace_back([this, i, &statuses] {
			http::Request::FetchBlocking(Url(i % 2 ? "/stalled" : "/delayed"), &statuses[i], {});
		});
	}
	auto *unstarted = new http::Request(Url("/unstarted"));
	auto *abandoned = new http::Request(Url("/abandoned"));
	ASSERT_TRUE(WaitForRequests(callers));
	http::RequestManager::Ref().Shutdown();
	for (std::thread &thread : threads)
	{
		thread.join();
	}
	EXPECT_EQ(statuses, std::vector<int>(callers, 610));

	EXPECT_TRUE(unstarted->CheckDone());
	unstarted->Start();
	int status = 0;
	EXPECT_EQ(unstarted->Finish(&status), "");
	EXPECT_EQ(status, 610);
	abandoned->Cancel();

	// After the shut-down a request is refused as before the start.
	EXPECT_EQ(http::Request::FetchBlocking(Url("/after"), &status, {}), "");
	EXPECT_EQ(status, 604);
	EXPECT_EQ(Requests().size(), static_cast<size_t>(callers));
}

TEST_F(RequestManagerTest, ConcurrentBlockingCallsEachGetTheirOwnAnswer)
{
	Script(R"({"*": {"body": "same"}, "/a": {"body": "answer a"}, "/b": {"body": "answer b", "delay": 0.1}})");
	constexpr int callers = 8;
	std::vector<ByteString> bodies(callers);
	std::vector<int> statuses(callers, 0);
	std::vector<std::thread> threads;
	for (int i = 0; i < callers; i++)
	{
		threads.emplace_back([this, i, &bodies, &statuses] {
			bodies[i] = http::Request::FetchBlocking(Url(i % 2 ? "/a" : "/b"), &statuses[i], {});
		});
	}
	for (std::thread &thread : threads)
	{
		thread.join();
	}
	for (int i = 0; i < callers; i++)
	{
		EXPECT_EQ(bodies[i], i % 2 ? "answer a" : "answer b");
		EXPECT_EQ(statuses[i], 200);
	}
}

TEST_F(RequestManagerTest, TheIdleThreadSleeps)
{
	Script(R"({"/x": {"body": "y"}})");
	int status = 0;
	http::Request::FetchBlocking(Url("/x"), &status, {});
	EXPECT_EQ(status, 200);
	auto *unstarted = new http::Request(Url("/later"));
	long before = -1;
	// The thread settles into its wait once the pass that saw the new request is over.
	ASSERT_TRUE(fake_service::WaitFor(
		[&] {
			long now = ManagerThreadSwitches();
			bool settled = now >= 0 && now == before;
			before = now;
			return settled;
		},
		std::chrono::seconds(5), std::chrono::milliseconds(50)));
	// A thread that woke up to poll would switch several times in this span.
	EXPECT_FALSE(fake_service::WaitFor([&] { return ManagerThreadSwitches() != before; },
		std::chrono::milliseconds(400), std::chrono::milliseconds(20)));
	unstarted->Start();
	EXPECT_EQ(unstarted->Finish(&status), "");
	EXPECT_EQ(status, 404);
}

TEST_F(RequestManagerTest, InitialiseAgainAfterShutdownServesAgain)
{
	Script(R"({"/x": {"body": "y"}})");
	http::RequestManager::Ref().Shutdown();
	http::RequestManager::Ref().Initialise("");
	http::RequestManager::Ref().Initialise("");
	int status = 0;
	EXPECT_EQ(http::Request::FetchBlocking(Url("/x"), &status, {}), "y");
	EXPECT_EQ(status, 200);
}
}
