// The abandonable task: after its work ends under the mutex, the worker touches the task only to delete it, so
// whoever sees the end under the mutex knows the worker has let go.
#include "tasks/AbandonableTask.h"

AbandonableTask::~AbandonableTask() = default;

void AbandonableTask::RunWork()
{
	bool result = DoWorkSafely();
	bool wasAbandoned;
	{
		std::lock_guard lock(taskMutex);
		workerDone = true;
		workerSuccess = result;
		wasAbandoned = abandoned;
		doneCondition.notify_one();
	}
	if (wasAbandoned)
	{
		delete this;
	}
}

void AbandonableTask::WaitForWork()
{
	std::unique_lock lock(taskMutex);
	doneCondition.wait(lock, [this] { return workerDone; });
}

void AbandonableTask::Finish()
{
	WaitForWork();
	Poll();
	delete this;
}

void AbandonableTask::Abandon()
{
	{
		std::lock_guard lock(taskMutex);
		if (!workerDone)
		{
			abandoned = true;
			return;
		}
	}
	delete this;
}
