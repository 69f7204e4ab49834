// Task: one piece of work on a detached thread of its own. The work sets progress, status and error under the
// task's mutex; the owner polls once a frame on the GUI thread, which copies them and tells the one listener
// what changed, so listeners are only ever called on the GUI thread.
#pragma once

#include "common/String.h"

#include <mutex>

class TaskListener;

class Task
{
public:
	Task() = default;
	Task(const Task &) = delete;
	Task &operator=(const Task &) = delete;

	// Runs Before, then starts the worker thread and detaches it.
	virtual void Start();
	// Copies what the work set and notifies, in the order progress, error, status, done. Nothing after done.
	virtual void Poll();
	virtual ~Task();

	// GUI thread: deletes a finished task at once; a running one deletes itself when its work ends. Either way
	// the owner must not use the task afterwards.
	void Abandon();

	// Replaces any earlier listener and tells it the current progress and status at once. Not owned.
	void AddTaskListener(TaskListener *newListener);
	// The GUI thread's copies, which change only inside Poll.
	int GetProgress() const
	{
		return progress;
	}
	String GetStatus() const
	{
		return status;
	}
	String GetError() const
	{
		return error;
	}
	bool GetDone() const
	{
		return done;
	}
	bool GetSuccess() const
	{
		return success;
	}

protected:
	// GUI thread, just before the worker starts.
	virtual void Before();
	// GUI thread, when Poll first sees the end of the work, before the done notification.
	virtual void After();
	// The work, on the worker thread; returns success. By default it counts its progress from 0 to 99.
	virtual bool DoWork();
	// The worker thread's body around DoWork. After the end is recorded the task may be gone.
	virtual void RunWork();
	// Worker thread, under taskMutex, right after the end of the work is recorded.
	virtual void WorkEnded();
	// Worker side.
	virtual void SetProgress(int newProgress);
	virtual void SetError(String newError);
	virtual void SetStatus(String newStatus);
	// GUI side; each forwards to the listener when there is one.
	virtual void NotifyProgressMain();
	virtual void NotifyErrorMain();
	virtual void NotifyStatusMain();
	virtual void NotifyDoneMain();

	// DoWork, with an exception that still escapes it turned into a failure with its text as the error.
	bool DoWorkSafely();

	int progress = 0;
	bool done = false;
	bool success = false;
	String status;
	String error;
	// Guarded by taskMutex.
	int workerProgress = 0;
	bool workerDone = false;
	bool workerSuccess = false;
	String workerStatus;
	String workerError;
	bool abandoned = false;
	// Not owned; GUI thread only.
	TaskListener *listener = nullptr;
	// Held only to copy or assign the worker fields, never while work, hooks or listeners run.
	std::mutex taskMutex;
};
