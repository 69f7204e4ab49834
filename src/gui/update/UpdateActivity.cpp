/*
 * Runs an update from download to program exit. The constructor makes a download task that reports
 * back here and puts it in a task window. A successful end leads to Exit, while an error first
 * raises a prompt and leads to ExitAfterFailure once it is answered. Both paths end the engine and
 * delete the activity, so only one of them may run.
 */
#include "gui/update/UpdateActivity.h"

#include "UpdateInstaller.h"
#include "client/Client.h"
#include "client/ClientWebAddress.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Engine.h"
#include "tasks/TaskWindow.h"

#include <utility>

namespace
{
ByteString OfferedPackageAddress()
{
	UpdateInfo info = Client::Instance().GetUpdateInfo();
	return AlternativeServerUri("/QZL" + info.File);
}
}

UpdateActivity::UpdateActivity() : UpdateActivity(OfferedPackageAddress(), InstallUpdate)
{
}

UpdateActivity::UpdateActivity(ByteString address, UpdateDownloadTask::Installer installer)
{
	updateDownloadTask = new UpdateDownloadTask(address, this, std::move(installer));
	updateWindow = new TaskWindow("Downloading update...", updateDownloadTask, true);
}

UpdateActivity::~UpdateActivity() = default;

void UpdateActivity::NotifyDone(Task *task)
{
	// An unsuccessful end must not exit here: the prompt raised by NotifyError calls back into
	// this object.
	if (task->GetSuccess())
	{
		Exit();
	}
}

void UpdateActivity::NotifyError(Task *task)
{
	String message = String::Build("Please go online to manually download a newer version.\nError: ", task->GetError());
	new ConfirmPrompt("Autoupdate failed", message, { [this] { ExitAfterFailure(); }, [this] { ExitAfterFailure(); } }, "Confirm");
}

void UpdateActivity::Exit()
{
	updateWindow->Exit();
	ui::Engine::Instance().Exit();
	// Comes last, because the window pointer above is a member.
	delete this;
}

// The prompt's answer runs outside the task window's own dispatch, so marking the window would never delete it.
void UpdateActivity::ExitAfterFailure()
{
	if (updateWindow->CloseActiveWindow())
	{
		delete updateWindow;
	}
	ui::Engine::Instance().Exit();
	delete this;
}
