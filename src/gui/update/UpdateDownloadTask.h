// UpdateDownloadTask: downloads the update package, checks and unpacks it and hands it to the installer, on the
// task's own thread. Its end and its error go to the activity that owns it, not to the task window.
#pragma once

#include "common/String.h"
#include "tasks/Task.h"

#include <functional>
#include <optional>
#include <vector>

class UpdateActivity;

class UpdateDownloadTask : public Task
{
public:
	// Takes the program's bytes and length; 0 when it came back after a successful installation.
	using Installer = std::function<int(const void *, int)>;

	UpdateDownloadTask(ByteString address, UpdateActivity *owner, Installer installer);
	~UpdateDownloadTask() override;

protected:
	bool DoWork() override;
	void NotifyErrorMain() override;
	void NotifyDoneMain() override;

private:
	// The body, or nothing after the error has been set.
	std::optional<ByteString> Download();
	bool Install(const std::vector<char> &program);

	UpdateActivity *owner;
	ByteString address;
	Installer installer;
};
