// The task machinery: starting the worker, the worker-side setters and the GUI-side poll.
#include "tasks/Task.h"

#include "tasks/TaskListener.h"

#include <exception>
#include <thread>

namespace
{
// Work runs on a detached thread that writes only the worker copies of progress, status, error and
// result, under taskMutex. Poll carries them over to the owner's copies and tells the listener
// what changed. Deletion is settled under the same mutex: whichever of Abandon and the worker's
// end comes second deletes the task.
constexpr int FAKE_PROGRESS_END = 100;
}

Task::~Task() = default;

void Task::Start()
{
	Before();
	// Before has finished by now, so what it sets up is ready for the worker.
	std::thread([this] { RunWork(); }).detach();
}

void Task::AddTaskListener(TaskListener *newListener)
{
	listener = newListener;
	NotifyProgressMain();
	NotifyStatusMain();
}

void Task::Poll()
{
	if (done)
	{
		return;
	}
	int newProgress;
	bool newDone;
	bool newSuccess;
	String newStatus;
	String newError;
	{
		// Only the copying is locked; listeners are called afterwards and do not hold up the
		// worker.
		std::lock_guard lock(taskMutex);
		newProgress = workerProgress;
		newDone = workerDone;
		newSuccess = workerSuccess;
		newStatus = workerStatus;
		newError = workerError;
	}
	success = newSuccess;
	if (newProgress != progress)
	{
		progress = newProgress;
		NotifyProgressMain();
	}
	if (newError != error)
	{
		error = newError;
		NotifyErrorMain();
	}
	if (newStatus != status)
	{
		status = newStatus;
		NotifyStatusMain();
	}
	if (newDone != done)
	{
		// Set before the callbacks, so a Poll made from within them returns at once.
		done = newDone;
		After();
		NotifyDoneMain();
	}
}

void Task::Before()
{
}

void Task::After()
{
}

bool Task::DoWork()
{
	SetStatus("Fake progress");
	for (int i = 0; i < FAKE_PROGRESS_END; ++i)
	{
		SetProgress(i);
	}
	return true;
}

// An exception leaving the thread's function would end the program, so it becomes an error text
// and a false result.
bool Task::DoWorkSafely()
{
	try
	{
		return DoWork();
	}
	catch (const std::exception &exception)
	{
		SetError(String::Build(exception.what()));
	}
	catch (...)
	{
		SetError("Unknown error");
	}
	return false;
}

// After the end is recorded under the mutex the worker touches the task only to delete it, so whoever sees the
// end under the mutex knows the worker has let go.
void Task::RunWork()
{
	bool result = DoWorkSafely();
	bool wasAbandoned;
	{
		std::lock_guard lock(taskMutex);
		workerDone = true;
		workerSuccess = result;
		// Copied because the owner may delete the task as soon as the mutex is released.
		wasAbandoned = abandoned;
		WorkEnded();
	}
	if (wasAbandoned)
	{
		delete this;
	}
}

void Task::WorkEnded()
{
}

void Task::Abandon()
{
	{
		std::lock_guard lock(taskMutex);
		if (!workerDone)
		{
			abandoned = true;
			return;
		}
	}
	// Outside the lock's scope, as the mutex is destroyed with the task.
	delete this;
}

void Task::SetProgress(int newProgress)
{
	std::lock_guard lock(taskMutex);
	workerProgress = newProgress;
}

void Task::SetError(String newError)
{
	std::lock_guard lock(taskMutex);
	workerError = std::move(newError);
}

void Task::SetStatus(String newStatus)
{
	std::lock_guard lock(taskMutex);
	workerStatus = std::move(newStatus);
}

void Task::NotifyProgressMain()
{
	if (listener)
	{
		listener->NotifyProgress(this);
	}
}

void Task::NotifyErrorMain()
{
	if (listener)
	{
		listener->NotifyError(this);
	}
}

void Task::NotifyStatusMain()
{
	if (listener)
	{
		listener->NotifyStatus(this);
	}
}

void Task::NotifyDoneMain()
{
	if (listener)
	{
		listener->NotifyDone(this);
	}
}
