// SaveUploadTask uploads its own copy of a save on a task thread, so that frames go on being drawn meanwhile.
#pragma once

#include "client/SaveInfo.h"
#include "tasks/Task.h"

class SaveUploadTask : public Task
{
public:
	explicit SaveUploadTask(SaveInfo save);
	~SaveUploadTask() override;

protected:
	void Before() override;
	void After() override;
	// On failure the client's error for this thread's call becomes the task's error.
	bool DoWork() override;

private:
	// The id the service returns lands here only.
	SaveInfo save;
};
