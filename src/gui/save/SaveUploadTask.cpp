// The save-now upload's task: one blocking upload on the task's thread.
#include "gui/save/SaveUploadTask.h"

#include "client/Client.h"

#include <utility>

namespace
{
constexpr int UNKNOWN_PROGRESS = -1;
}

SaveUploadTask::SaveUploadTask(SaveInfo save) : save(std::move(save))
{
}

SaveUploadTask::~SaveUploadTask() = default;

void SaveUploadTask::Before()
{
}

void SaveUploadTask::After()
{
}

// The client's last error is shared by every thread, so the text of this call is taken here, on its own thread.
bool SaveUploadTask::DoWork()
{
	SetProgress(UNKNOWN_PROGRESS);
	if (Client::Instance().UploadSave(save) == WebCallOk)
	{
		return true;
	}
	SetError(Client::GetThreadLastError());
	return false;
}
