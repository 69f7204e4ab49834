// The browser of local saves: listing, building the grid one tile a frame, search, open, rename and delete.
#include "gui/filebrowser/FileBrowserActivity.h"

#include "client/Client.h"
#include "client/SaveFile.h"
#include "common/InterfaceColours.h"
#include "graphics/Canvas.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/TextPrompt.h"
#include "gui/filebrowser/LoadFilesTask.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ProgressBar.h"
#include "gui/toolkit/SaveButton.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace
{
// After the constructor has laid out the window and started a listing, OnTick drives the work.
// While a task runs it is polled, and NotifyDone moves its records into files and frees it. Later
// ticks turn one record each into a tile in pendingTiles, and the tick after the last record hands
// the whole batch to the panel. Rename and delete change the disk first and then call
// ReloadFolder, which starts the cycle again. Records and tiles change owner along this path, so
// the destructor has to cope with a window closed at any stage.
constexpr int WINDOW_WIDTH = 500;
constexpr int WINDOW_HEIGHT = 350;
constexpr int LEFT = 0;
constexpr int LOCAL_FILE_MENU = 1;

// Any entry of that name, a dangling link included, so that a rename never replaces one unasked.
bool NameTaken(const ByteString &path)
{
	struct stat status;
	return lstat(path.c_str(), &status) == 0;
}

// An empty name passes here, so PromptRename tests for that first. A slash would lead into another
// folder, and a leading dot hides a file on Unix-like systems.
bool InvalidName(const ByteString &name)
{
	return name.find('/') != ByteString::npos || (!name.empty() && name[0] == '.');
}
}

FileBrowserActivity::FileBrowserActivity(ByteString folder, std::function<void(std::unique_ptr<SaveFile>)> callback)
	: WindowActivity(ui::Point(-1, -1), ui::Point(WINDOW_WIDTH, WINDOW_HEIGHT)), onChoose(std::move(callback)),
	  folder(folder)
{
	auto *title = new ui::Label(ui::Point(4, 5), ui::Point(WINDOW_WIDTH - 8, 18), "Save Browser");
	title->style.horizontalAlign = LEFT;
	title->textColour = PromptTitleColour;
	AddComponent(title);
	auto *searchField = new ui::Textbox(ui::Point(8, 25), ui::Point(WINDOW_WIDTH - 16, 16), String(), "[search]");
	searchField->style.horizontalAlign = LEFT;
	searchField->SetActionCallback([this, searchField] { ApplySearch(searchField->GetText().EncodeUtf8()); });
	AddComponent(searchField);
	SetFocusedComponent(searchField);
	listPanel = new ui::ScrollPanel(ui::Point(4, 45), ui::Point(WINDOW_WIDTH - 8, WINDOW_HEIGHT - 53));
	listPanel->visible = false;
	AddComponent(listPanel);
	ui::Point barPosition((WINDOW_WIDTH - 200) / 2, (WINDOW_HEIGHT - 66) / 2 + 45);
	progressBar = new ui::ProgressBar(barPosition, ui::Point(200, 17), 0, String());
	AddComponent(progressBar);
	emptyLabel = new ui::Label(barPosition, ui::Point(200, 17), "No saves found");
	AddComponent(emptyLabel);
	tileAreaWidth = listPanel->size.X - 5;
	tileAreaHeight = listPanel->size.Y;
	// The 4 is tileGap on both sides of a tile. The panel is 492 by 297 and the area 487 wide, so
	// a tile is 487 / 4 - 4 = 117 wide and 297 / 3 - 4 = 95 high.
	tileWidth = tileAreaWidth / columns - 4;
	tileHeight = tileAreaHeight / rows - 4;
	Show();
	// Here folder is the parameter; the member took its own copy in the initializer list, so this
	// move leaves it intact for later reloads.
	ReloadFolder(std::move(folder), "");
}

FileBrowserActivity::~FileBrowserActivity()
{
	if (listingTask)
	{
		listingTask->Abandon();
	}
	for (ui::Component *tile : pendingTiles)
	{
		delete tile;
	}
	// BuildNextTile takes a record out of files before its tile gets it, so this loop meets only
	// records without a tile.
	for (SaveFile *file : files)
	{
		delete file;
	}
	// Tiles taken out by a reload whose listing never ended; the panel deletes the others.
	for (ui::Component *tile : shownTiles)
	{
		bool inPanel = false;
		for (int index = 0; index < listPanel->GetChildCount(); index++)
		{
			inPanel = inPanel || listPanel->GetChild(index) == tile;
		}
		if (!inPanel)
		{
			delete tile;
		}
	}
}

// listingTask is replaced without a look at its old value, so this must be called only when no
// listing runs; ApplySearch checks for that.
void FileBrowserActivity::ReloadFolder(ByteString newFolder, ByteString search)
{
	for (ui::Component *tile : shownTiles)
	{
		listPanel->RemoveChild(tile);
	}
	for (ui::Component *tile : pendingTiles)
	{
		// These were never in the panel, so none of their actions can be running and they can go
		// at once.
		delete tile;
	}
	pendingTiles.clear();
	for (SaveFile *file : files)
	{
		delete file;
	}
	files.clear();
	emptyLabel->visible = false;
	listPanel->visible = false;
	progressBar->visible = true;
	progressBar->SetProgress(-1);
	progressBar->SetStatus("Loading files");
	listingTask = new LoadFilesTask(std::move(newFolder), std::move(search));
	listingTask->AddTaskListener(this);
	listingTask->Start();
}

void FileBrowserActivity::NotifyProgress(Task *task)
{
	progressBar->SetProgress(task->GetProgress());
}

// Tiles of the previous listing are deleted only now: a reload may have started inside one's own action.
void FileBrowserActivity::NotifyDone(Task *)
{
	nextColumn = 0;
	nextRow = 0;
	// Must come before the delete below, because the task's destructor deletes the records it
	// still holds.
	files = listingTask->TakeSaveFiles();
	totalFiles = int32_t(files.size());
	delete listingTask;
	listingTask = nullptr;
	if (files.empty())
	{
		progressBar->visible = false;
		emptyLabel->visible = true;
	}
	else
	{
		listPanel->visible = true;
	}
	for (ui::Component *tile : shownTiles)
	{
		delete tile;
	}
	shownTiles.clear();
}

void FileBrowserActivity::OnTick(float timeStep)
{
	if (listingTask)
	{
		listingTask->Poll();
	}
	// files is empty both while a listing runs and once the last tile is built. ShowPendingTiles
	// tells the two apart by pendingTiles, which ReloadFolder has cleared.
	if (files.empty())
	{
		ShowPendingTiles();
		return;
	}
	BuildNextTile(timeStep);
}

void FileBrowserActivity::ShowPendingTiles()
{
	if (pendingTiles.empty())
	{
		return;
	}
	for (ui::Component *tile : pendingTiles)
	{
		shownTiles.push_back(tile);
		listPanel->AddChild(tile);
	}
	pendingTiles.clear();
	// A row takes 95 + 4 = 99 pixels, so nine tiles, ending in row 2, need 297.
	listPanel->innerSize.Y = (tileHeight + 2 * tileGap) * (nextRow + 1);
	progressBar->visible = false;
}

// Records come off the end of the list, so the tiles run in ascending order of the lower-cased names.
void FileBrowserActivity::BuildNextTile(float timeStep)
{
	SaveFile *file = files.back();
	files.pop_back();
	// Wrapping before placing keeps nextRow at the row of the last tile: after eight tiles it is
	// 1, so no empty row is added to the scroll height.
	if (nextColumn == columns)
	{
		nextColumn = 0;
		nextRow++;
	}
	// Neighbouring tiles start 117 + 4 = 121 pixels apart, so the four columns begin at 2, 123,
	// 244 and 365.
	ui::Point tilePosition(tileGap + tileOffsetX + nextColumn * (2 * tileGap + tileWidth),
		tileGap + tileOffsetY + nextRow * (2 * tileGap + tileHeight));
	auto *tile = new ui::SaveButton(tilePosition, ui::Point(tileWidth, tileHeight), file);
	tile->AddContextMenu(LOCAL_FILE_MENU);
	tile->Tick(timeStep);
	tile->SetActionCallback({ [this, file] { ChooseSave(file); }, [this, file] { PromptRename(file); },
		[this, file] { PromptDelete(file); }, {} });
	progressBar->SetStatus("Rendering thumbnails");
	// The current record has already left files and counts as done: with 8 in total and 5 left
	// this gives 37.
	progressBar->SetProgress(int(float(totalFiles - int32_t(files.size())) / float(totalFiles) * 100));
	pendingTiles.push_back(tile);
	nextColumn++;
}

void FileBrowserActivity::ApplySearch(ByteString search)
{
	if (listingTask)
	{
		return;
	}
	ReloadFolder(folder, std::move(search));
}

// A file that did not load shows why and is handed to nobody.
void FileBrowserActivity::ChooseSave(SaveFile *file)
{
	if (!file->GetError().empty())
	{
		new ErrorMessage("Error", file->GetError(), {});
		return;
	}
	if (onChoose)
	{
		// The receiver gets a copy, since the record itself stays with its tile.
		onChoose(std::make_unique<SaveFile>(*file));
	}
	Leave();
}

// The new name follows the local save dialog's rules, and an existing file is replaced only when confirmed.
void FileBrowserActivity::PromptRename(SaveFile *file)
{
	ByteString name = TextPrompt::Blocking("Rename", "Change save name", file->GetDisplayName(), String(), false)
						  .EncodeUtf8();
	if (name.empty())
	{
		ErrorMessage::Blocking("Error", "No save name given");
		return;
	}
	if (InvalidName(name))
	{
		ErrorMessage::Blocking("Error", "Invalid filename.");
		return;
	}
	ByteString newPath = folder + "/" + name + ".qzs";
	// On POSIX systems std::rename replaces an existing file silently, so the question has to come
	// first.
	if (NameTaken(newPath) &&
		!ConfirmPrompt::Blocking("Overwrite file", "Are you sure you wish to overwrite\n" + newPath.DecodeUtf8(true),
			"Confirm"))
	{
		return;
	}
	if (std::rename(file->GetFileName().c_str(), newPath.c_str()) != 0)
	{
		ErrorMessage::Blocking("Error", "Could not rename file");
		return;
	}
	ReloadFolder(folder, "");
}

void FileBrowserActivity::PromptDelete(SaveFile *file)
{
	if (!ConfirmPrompt::Blocking("Delete Save", "Are you sure you want to delete " + file->GetDisplayName() + ".qzs?",
			"Confirm"))
	{
		return;
	}
	std::remove(file->GetFileName().c_str());
	ReloadFolder(folder, "");
}

void FileBrowserActivity::OnDraw()
{
	Canvas *canvas = GetCanvas();
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 4, size.Y + 4);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
}

void FileBrowserActivity::OnTryExit(int)
{
	Leave();
}

// A press on the outline counts as outside.
void FileBrowserActivity::OnMouseDown(int x, int y, int)
{
	bool inside = x > position.X && x < position.X + size.X && y > position.Y && y < position.Y + size.Y;
	if (!inside)
	{
		Leave();
	}
}

void FileBrowserActivity::Leave()
{
	if (exiting)
	{
		return;
	}
	// Set before Exit, so that a call arriving from inside it returns at once.
	exiting = true;
	Exit();
}
