// UpdateActivity: the last thing a run does once the user accepted an update. It downloads the package in a
// progress window and hands it to the installer; any failure is shown, and either way the program then ends.
#pragma once

#include "gui/update/UpdateDownloadTask.h"

class Task;
class TaskWindow;

class UpdateActivity
{
public:
	// Nobody owns the activity: it deletes itself in Exit.
	UpdateActivity();
	// Downloads from the address given, and hands the program to the installer given in place of InstallUpdate.
	UpdateActivity(ByteString address, UpdateDownloadTask::Installer installer);
	virtual ~UpdateActivity();

	virtual void NotifyDone(Task *task);
	virtual void NotifyError(Task *task);

private:
	void Exit();
	void ExitAfterFailure();

	// Owned by the task window, which deletes it with itself.
	Task *updateDownloadTask = nullptr;
	TaskWindow *updateWindow = nullptr;
};
