// TaskWindow, the modal progress window that runs a task: a title, a status line and a progress bar. It starts
// the task, polls it every tick, shows an error dialog when the task reports an error, and closes and deletes
// itself, with the task, once the task is done.
#pragma once

#include "common/String.h"
#include "gui/toolkit/Window.h"
#include "tasks/TaskListener.h"

namespace ui
{
class Label;
}
class Task;

class TaskWindow : public ui::Window, public TaskListener
{
public:
	// The task must be new: not started and without a listener. The window owns it.
	TaskWindow(String title, Task *task, bool closeWhenDone);
	// Deletes the task, or, when the window was taken down while the task still runs, leaves it to delete itself
	// when its work ends.
	~TaskWindow() override;

	// Closes the window and marks it for deletion when it is the top window; otherwise nothing.
	void Exit();

	void OnTick(float timeStep) override;
	void OnDraw() override;
	void NotifyStatus(Task *task) override;
	void NotifyDone(Task *task) override;
	void NotifyProgress(Task *task) override;
	void NotifyError(Task *task) override;

	const String &GetProgressText() const
	{
		return progressText;
	}

private:
	Task *task;
	String title;
	int progress = 0;
	// 0 to 100.
	float sweepPosition = 0;
	// The task has ended, by its end or by an error.
	bool done = false;
	bool closeWhenDone;
	// One of the window's components.
	ui::Label *statusLabel = nullptr;
	String progressText = "0%";
};
