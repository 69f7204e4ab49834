// FileBrowserActivity: the window in which the user picks a local save file from a scrolling grid of tiles,
// narrows the list with a search, and renames or deletes files. The folder is read on a task thread; the tiles
// are built one a frame and shown together.
#pragma once

#include "common/String.h"
#include "gui/toolkit/WindowActivity.h"
#include "tasks/TaskListener.h"

#include <functional>
#include <memory>
#include <vector>

class LoadFilesTask;
class SaveFile;

namespace ui
{
class Component;
class Label;
class ProgressBar;
class ScrollPanel;
}

class FileBrowserActivity : public TaskListener, public WindowActivity
{
public:
	// Shows itself and starts listing the folder; it deletes itself when it closes.
	FileBrowserActivity(ByteString folder, std::function<void(std::unique_ptr<SaveFile>)> callback);
	// A listing still running is abandoned with its records.
	~FileBrowserActivity() override;

	void NotifyDone(Task *task) override;
	void NotifyProgress(Task *task) override;

	void OnTick(float timeStep) override;
	void OnDraw() override;
	void OnTryExit(int exitMethod) override;
	void OnMouseDown(int x, int y, int button) override;

	void ReloadFolder(ByteString newFolder, ByteString search);
	void ApplySearch(ByteString search);
	void ChooseSave(SaveFile *file);
	void PromptRename(SaveFile *file);
	void PromptDelete(SaveFile *file);

private:
	// Owned; null when no listing runs.
	LoadFilesTask *listingTask = nullptr;
	std::function<void(std::unique_ptr<SaveFile>)> onChoose;
	ui::ScrollPanel *listPanel;
	ui::Label *emptyLabel;
	// Records of the last listing that have no tile yet; owned.
	std::vector<SaveFile *> files;
	// The tiles in the list panel, and after a reload those taken out of it that wait to be deleted.
	std::vector<ui::Component *> shownTiles;
	// Built but not yet in the list panel; owned.
	std::vector<ui::Component *> pendingTiles;
	ByteString folder;
	ui::ProgressBar *progressBar;
	int32_t totalFiles = 0;
	int32_t columns = 4;
	int32_t rows = 3;
	int32_t tileGap = 2;
	int32_t nextColumn = 0;
	int32_t nextRow = 0;
	int32_t tileWidth;
	int32_t tileHeight;
	int32_t tileAreaWidth;
	int32_t tileAreaHeight;
	int32_t tileOffsetX = 0;
	int32_t tileOffsetY = 0;
	// A press outside the window reaches both the press and the exit handler; the window ends once.
	bool exiting = false;

	void BuildNextTile(float timeStep);
	void ShowPendingTiles();
	void Leave();
};
