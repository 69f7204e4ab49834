// Tasks whose work runs a script that the test holds at gates, and a listener that logs what it hears.
#pragma once

#include "tasks/AbandonableTask.h"
#include "tasks/Task.h"
#include "tasks/TaskListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The worker stops at each numbered gate until the test opens it; the test may wait until the worker has
// reached a gate. Waits fail the test after a deadline instead of hanging.
class Gate
{
public:
	// Worker side.
	void Arrive(int gate)
	{
		std::unique_lock lock(mutex);
		reached = gate;
		changed.notify_all();
		changed.wait(lock, [&] { return opened >= gate; });
	}
	// Test side.
	bool WaitUntilReached(int gate)
	{
		std::unique_lock lock(mutex);
		return changed.wait_for(lock, DEADLINE, [&] { return reached >= gate; });
	}
	void Open(int gate)
	{
		std::lock_guard lock(mutex);
		opened = gate;
		changed.notify_all();
	}

private:
	static constexpr std::chrono::seconds DEADLINE{ 20 };
	std::mutex mutex;
	std::condition_variable changed;
	int reached = 0;
	int opened = 0;
};

// Set once, by a task's destructor or at the end of its worker, on whichever thread does it.
class Latch
{
public:
	void Set()
	{
		std::lock_guard lock(mutex);
		set = true;
		setter = std::this_thread::get_id();
		changed.notify_all();
	}
	bool Wait()
	{
		std::unique_lock lock(mutex);
		return changed.wait_for(lock, std::chrono::seconds(20), [&] { return set; });
	}
	bool IsSet()
	{
		std::lock_guard lock(mutex);
		return set;
	}
	std::thread::id Setter()
	{
		std::lock_guard lock(mutex);
		return setter;
	}

private:
	std::mutex mutex;
	std::condition_variable changed;
	bool set = false;
	std::thread::id setter;
};

// Runs the script as its work; its setters are reachable from the script.
template<class Base>
class ScriptedTask : public Base
{
public:
	using Script = std::function<bool(ScriptedTask &task)>;

	// deleted is set by the destructor, workEnded once the worker has let go of the task.
	ScriptedTask(Script script, std::vector<std::string> *log = nullptr, Latch *deleted = nullptr,
		Latch *workEnded = nullptr)
		: script(std::move(script)), log(log), deleted(deleted), workEnded(workEnded)
	{
	}
	~ScriptedTask() override
	{
		if (deleted)
		{
			deleted->Set();
		}
	}

	void Progress(int value)
	{
		this->SetProgress(value);
	}
	void Status(String value)
	{
		this->SetStatus(std::move(value));
	}
	void Error(String value)
	{
		this->SetError(std::move(value));
	}

protected:
	bool DoWork() override
	{
		return script(*this);
	}
	// The task may be gone once the base returns.
	void RunWork() override
	{
		Latch *ended = workEnded;
		Base::RunWork();
		if (ended)
		{
			ended->Set();
		}
	}
	void Before() override
	{
		Note("Before");
	}
	void After() override
	{
		Note("After");
	}

private:
	Script script;
	std::vector<std::string> *log;
	Latch *deleted;
	Latch *workEnded;

	void Note(const std::string &entry)
	{
		if (log)
		{
			log->push_back(entry);
		}
	}
};

// Logs each notification with what the task shows at that moment, and on which thread it came.
class LogListener : public TaskListener
{
public:
	explicit LogListener(std::vector<std::string> &log) : log(log)
	{
	}
	void NotifyDone(Task *task) override
	{
		Note("Done " + std::string(task->GetSuccess() ? "ok" : "failed"));
	}
	void NotifyError(Task *task) override
	{
		Note("Error " + task->GetError().EncodeUtf8());
	}
	void NotifyProgress(Task *task) override
	{
		Note("Progress " + std::to_string(task->GetProgress()));
	}
	void NotifyStatus(Task *task) override
	{
		Note("Status " + task->GetStatus().EncodeUtf8());
	}

	std::thread::id mainThread = std::this_thread::get_id();
	bool offMainThread = false;

private:
	std::vector<std::string> &log;

	void Note(const std::string &entry)
	{
		offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
		log.push_back(entry);
	}
};

// Polls until the task reports done; false after the deadline.
inline bool PollUntilDone(Task &task)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (!task.GetDone())
	{
		if (std::chrono::steady_clock::now() > deadline)
		{
			return false;
		}
		task.Poll();
		std::this_thread::yield();
	}
	return true;
}
