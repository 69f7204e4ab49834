// Tasks on real worker threads, held at gates: what the listener hears and in which order, on which thread,
// coalescing between polls, escaping exceptions, and the two ends of an abandonable task.
#include "TaskTestSupport.h"

namespace
{
using Log = std::vector<std::string>;
using PlainTask = ScriptedTask<Task>;
using Abandonable = ScriptedTask<AbandonableTask>;

TEST(TaskTest, ANewListenerHearsTheCurrentValuesAtOnce)
{
	Log log;
	LogListener listener(log);
	PlainTask task([](PlainTask &) { return true; });
	task.AddTaskListener(&listener);
	// A fresh task already has progress 0 and an empty status, and both are reported inside
	// AddTaskListener, before any Start or Poll. Tests that compare the whole log later therefore
	// clear it after adding the listener. The empty error is not reported.
	EXPECT_EQ(log, (Log{ "Progress 0", "Status " }));
}

TEST(TaskTest, OnePollReportsProgressErrorStatusThenAfterAndDone)
{
	Log log;
	LogListener listener(log);
	Gate gate;
	Latch ended;
	auto *task = new PlainTask(
		[&](PlainTask &self) {
			self.Progress(40);
			self.Status("working");
			// Holds the worker with 40 and "working" set, so the first poll cannot see any later
			// value.
			gate.Arrive(1);
			self.Status("almost");
			self.Error("broken");
			self.Progress(70);
			return false;
		},
		&log, nullptr, &ended);
	task->AddTaskListener(&listener);
	log.clear();
	task->Start();
	ASSERT_TRUE(gate.WaitUntilReached(1));
	task->Poll();
	EXPECT_EQ(log, (Log{ "Before", "Progress 40", "Status working" }));
	log.clear();
	gate.Open(1);
	// Waits until RunWork has returned, not just for a gate, so that a single poll finds the last
	// values and the end together.
	ASSERT_TRUE(ended.Wait());
	task->Poll();
	EXPECT_EQ(log, (Log{ "Progress 70", "Error broken", "Status almost", "After", "Done failed" }));
	EXPECT_FALSE(listener.offMainThread);
	log.clear();
	// The end is delivered once; another poll of a finished task adds nothing.
	task->Poll();
	EXPECT_TRUE(log.empty());
	delete task;
}

TEST(TaskTest, AValueSetAndSetBackBetweenPollsIsNotReported)
{
	Log log;
	LogListener listener(log);
	Gate gate;
	auto *task = new PlainTask([&](PlainTask &self) {
		self.Status("A");
		self.Error("E");
		gate.Arrive(1);
		self.Status("B");
		self.Status("A");
		self.Error("F");
		self.Error("E");
		// The second gate makes sure both values are back at "A" and "E" before the poll, and
		// keeps the end of the work out of that same poll.
		gate.Arrive(2);
		return true;
	});
	task->AddTaskListener(&listener);
	task->Start();
	ASSERT_TRUE(gate.WaitUntilReached(1));
	task->Poll();
	log.clear();
	gate.Open(1);
	ASSERT_TRUE(gate.WaitUntilReached(2));
	task->Poll();
	// A poll compares with what was last reported: A, B, A leaves "A" against "A", so the passing
	// "B" is never heard.
	EXPECT_TRUE(log.empty());
	gate.Open(2);
	ASSERT_TRUE(PollUntilDone(*task));
	EXPECT_EQ(log, (Log{ "Done ok" }));
	delete task;
}

TEST(TaskTest, TheDefaultWorkCountsTo99)
{
	Task task;
	task.Start();
	ASSERT_TRUE(PollUntilDone(task));
	EXPECT_EQ(task.GetProgress(), 99);
	EXPECT_EQ(task.GetStatus(), "Fake progress");
	EXPECT_TRUE(task.GetSuccess());
}

TEST(TaskTest, AnEscapingExceptionBecomesAFailure)
{
	// The return type must be spelled out: a lambda that only throws would deduce void, which does
	// not convert to a script returning bool.
	PlainTask task([](PlainTask &) -> bool { throw std::runtime_error("disk full"); });
	task.Start();
	ASSERT_TRUE(PollUntilDone(task));
	EXPECT_FALSE(task.GetSuccess());
	EXPECT_EQ(task.GetError(), "disk full");
}

TEST(AbandonableTaskTest, AbandonedWhileRunningTheWorkerDeletesIt)
{
	Log log;
	LogListener listener(log);
	Gate gate;
	Latch latch;
	auto *task = new Abandonable(
		[&](Abandonable &self) {
			gate.Arrive(1);
			self.Status("late");
			return true;
		},
		nullptr, &latch);
	task->AddTaskListener(&listener);
	log.clear();
	task->Start();
	ASSERT_TRUE(gate.WaitUntilReached(1));
	// The worker is still inside the script, so Abandon returns without deleting. From here the
	// task belongs to the worker, and the test must not use the pointer again.
	task->Abandon();
	EXPECT_FALSE(latch.IsSet());
	gate.Open(1);
	ASSERT_TRUE(latch.Wait());
	EXPECT_NE(latch.Setter(), std::this_thread::get_id());
	// The status "late" was set after the task was abandoned, so the listener hears neither it nor
	// the end.
	EXPECT_TRUE(log.empty());
}

TEST(AbandonableTaskTest, AbandonedAfterTheEndItIsDeletedAtOnce)
{
	Latch latch;
	auto *task = new Abandonable([](Abandonable &) { return true; }, nullptr, &latch);
	task->Start();
	ASSERT_TRUE(PollUntilDone(*task));
	task->Abandon();
	// No wait is needed here: with the work over, Abandon deletes the task itself on the calling
	// thread before it returns.
	EXPECT_TRUE(latch.IsSet());
	EXPECT_EQ(latch.Setter(), std::this_thread::get_id());
}

TEST(AbandonableTaskTest, FinishWaitsAndDeliversWhatIsPending)
{
	Log log;
	LogListener listener(log);
	Gate gate;
	Latch latch;
	auto *task = new Abandonable(
		[&](Abandonable &self) {
			gate.Arrive(1);
			self.Progress(100);
			return true;
		},
		nullptr, &latch);
	task->AddTaskListener(&listener);
	log.clear();
	task->Start();
	ASSERT_TRUE(gate.WaitUntilReached(1));
	gate.Open(1);
	// Nothing has polled since the start, so Finish has to wait for the worker, report the pending
	// progress and the end on this thread, and then delete the task.
	task->Finish();
	EXPECT_EQ(log, (Log{ "Progress 100", "Done ok" }));
	EXPECT_TRUE(latch.IsSet());
	EXPECT_FALSE(listener.offMainThread);
}
}
