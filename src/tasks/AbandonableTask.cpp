// The abandonable task: an owner may also wait for the end of the work.
#include "tasks/AbandonableTask.h"

AbandonableTask::~AbandonableTask() = default;

void AbandonableTask::WorkEnded()
{
	doneCondition.notify_one();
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
