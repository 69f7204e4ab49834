// Desktop integration: writes the MIME description, the desktop entries and the icons, hands them to the
// desktop's xdg commands, and removes them again.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

#include "client/Client.h"
#include "client/ClientDesktopEntries.h"
#include "client/ClientDesktopIcons.h"
#include "client/ClientFileAccess.h"
#include "common/Platform.h"

namespace
{
// Installs the MIME type, desktop entries and icons by writing each to the working directory and
// passing its relative name to an xdg command. A failed write ends the installation with false,
// while failed commands are only left out of the count that decides the final result. Each file
// must exist before the command that names it runs, so the order of writes and commands matters.
constexpr mode_t fileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

const char mimeFile[] = "quarzel-save.xml";
const char linkHandlerFile[] = "quarzel-qzl-qzsave.desktop";
const char fileHandlerFile[] = "quarzel-qzl-open.desktop";
const char launcherFile[] = "quarzel-qzl.desktop";
const char saveIcon32File[] = "quarzel-save-32.png";
const char saveIcon16File[] = "quarzel-save-16.png";
const char applicationIconFile[] = "quarzel.png";

bool WriteFile(const char *path, const ByteString &content)
{
	return ReplaceFileWhole(path, content.data(), content.size(), fileMode);
}

// An empty image counts as a failure, since DesktopIconPng returns no bytes when compression
// fails.
bool WriteFile(const char *path, const std::vector<char> &content)
{
	return !content.empty() && ReplaceFileWhole(path, content.data(), content.size(), fileMode);
}

// Runs the command found through PATH with these arguments, no shell between, and waits for it. True when it
// ran and exited with status 0.
bool RunCommand(std::vector<ByteString> arguments)
{
	// Holds pointers into the strings of arguments, which therefore must not change or go away
	// before the spawn. The list ends with a null pointer, as an argument vector must.
	std::vector<char *> vector;
	for (ByteString &argument : arguments)
	{
		vector.push_back(argument.data());
	}
	vector.push_back(nullptr);
	pid_t child;
	// The result is an error number, not -1 with errno, so anything but 0 means that no child was
	// started and there is nothing to wait for.
	if (posix_spawnp(&child, vector[0], nullptr, nullptr, vector.data(), environ) != 0)
	{
		return false;
	}
	int status = 0;
	// A signal handler can interrupt the wait; trying again then keeps the child from being left
	// unreaped with its status unread.
	while (waitpid(child, &status, 0) < 0)
	{
		if (errno != EINTR)
		{
			return false;
		}
	}
	// A child ended by a signal has no exit status, so WIFEXITED is tested before the status is
	// read.
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Counts the commands that succeeded.
class CommandRunner
{
public:
	// A failure is not reported to the caller, so the installation goes on with its next step.
	void Run(std::vector<ByteString> arguments)
	{
		if (RunCommand(std::move(arguments)))
		{
			succeeded++;
		}
	}

	int succeeded = 0;
};

// Results of unlink are ignored, so a file that is already gone does not stop the others from
// being removed.
void RemoveInstallationFiles()
{
	for (const char *path : { applicationIconFile, saveIcon32File, saveIcon16File, mimeFile, launcherFile,
			 fileHandlerFile, linkHandlerFile })
	{
		unlink(path);
	}
}

bool InstallFromWorkingDirectory(const ByteString &executable, CommandRunner &commands)
{
	if (!WriteFile(mimeFile, MimeTypeDescription()))
	{
		return false;
	}
	if (!WriteFile(linkHandlerFile, DesktopEntryText(DesktopEntryKind::LinkHandler, executable)))
	{
		return false;
	}
	commands.Run({ "xdg-desktop-menu", "install", linkHandlerFile });
	if (!WriteFile(fileHandlerFile, DesktopEntryText(DesktopEntryKind::FileHandler, executable)))
	{
		return false;
	}
	commands.Run({ "xdg-mime", "install", mimeFile });
	commands.Run({ "xdg-desktop-menu", "install", fileHandlerFile });
	if (!WriteFile(launcherFile, DesktopEntryText(DesktopEntryKind::Launcher, executable)))
	{
		return false;
	}
	commands.Run({ "xdg-desktop-menu", "install", launcherFile });
	if (!WriteFile(saveIcon32File, DesktopIconPng(DesktopIcon::SaveFile, 32)) ||
		!WriteFile(saveIcon16File, DesktopIconPng(DesktopIcon::SaveFile, 16)) ||
		!WriteFile(applicationIconFile, DesktopIconPng(DesktopIcon::Application, 48)))
	{
		return false;
	}
	// With --noupdate the three icon installs leave the icon caches alone, and the single
	// forceupdate after them refreshes everything at once.
	commands.Run({ "xdg-icon-resource", "install", "--noupdate", "--context", "mimetypes", "--size", "32",
		saveIcon32File, "application-vnd.quarzel.save" });
	commands.Run({ "xdg-icon-resource", "install", "--noupdate", "--context", "mimetypes", "--size", "16",
		saveIcon16File, "application-vnd.quarzel.save" });
	commands.Run({ "xdg-icon-resource", "install", "--noupdate", "--novendor", "--size", "48", applicationIconFile });
	commands.Run({ "xdg-icon-resource", "forceupdate" });
	// Defaults refer to entries by file name, so these must be the same names that were installed
	// above.
	commands.Run({ "xdg-mime", "default", fileHandlerFile, "application/vnd.quarzel.save" });
	commands.Run({ "xdg-mime", "default", linkHandlerFile, "x-scheme-handler/qzsave" });
	// RunCommand waits for each command to end, so none of them can still be reading these files.
	RemoveInstallationFiles();
	return true;
}
}

// Counts as done unless every one of the ten commands failed, as they do when the xdg tools are missing.
bool Client::InstallDesktopIntegration()
{
	CommandRunner commands;
	if (!InstallFromWorkingDirectory(Platform::ExecutableName(), commands))
	{
		return false;
	}
	return commands.succeeded > 0;
}
