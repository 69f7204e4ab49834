// AbandonableTask: a task whose owner either waits for it (Finish) or gives it up (Abandon); a task given up
// while it runs is deleted by its own worker thread when the work ends.
#pragma once

#include "tasks/Task.h"

#include <condition_variable>

class AbandonableTask : public Task
{
public:
	~AbandonableTask() override;

	// GUI thread: waits for the end of the work, polls once and deletes the task.
	void Finish();

protected:
	void WorkEnded() override;
	// Waits, under taskMutex, until the work has ended.
	void WaitForWork();

private:
	std::condition_variable doneCondition;
};
