// The local save dialog: the name rules, the overwrite prompt, the authorship record and the whole-file write.
#include "gui/localsave/LocalSaveActivity.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/localsave/SaveToDiskIllustration.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"
#include "tasks/ThumbnailRendererTask.h"

#include <ctime>
#include <utility>

namespace
{
// The constructor places each control from these two sizes, so a change here moves the buttons and
// resizes the text box and the thumbnail along with the window.
constexpr int WINDOW_WIDTH = 220;
constexpr int WINDOW_HEIGHT = 200;
constexpr int LEFT = 0;
constexpr float ILLUSTRATION_ALPHA = 0.7f;
// The name box ends at 25 + 16 = 41, so the thumbnail starts four pixels below it.
constexpr int THUMBNAIL_TOP = 45;
const ui::Colour TITLE_COLOUR(140, 140, 255, 255);
const char SAVE_FOLDER[] = "Saves";
}

// The parameter save hides the member of the same name and is moved from here, so the body has to
// read this->save.
LocalSaveActivity::LocalSaveActivity(SaveFile save, std::function<void(SaveFile *)> callback)
	: WindowActivity(ui::Point(-1, -1), ui::Point(WINDOW_WIDTH, WINDOW_HEIGHT)), save(std::move(save)),
	  callback(std::move(callback))
{
	auto *title = new ui::Label(ui::Point(4, 5), ui::Point(WINDOW_WIDTH - 8, 16), "Save to computer:");
	title->style.horizontalAlign = LEFT;
	title->textColour = TITLE_COLOUR;
	AddComponent(title);
	filenameField = new ui::Textbox(ui::Point(8, 25), ui::Point(WINDOW_WIDTH - 16, 16), this->save.GetDisplayName(),
		"[filename]");
	filenameField->style.horizontalAlign = LEFT;
	AddComponent(filenameField);
	SetFocusedComponent(filenameField);
	// Cancel is 220 - 75 = 145 wide and Save starts at 220 - 76 = 144, so the two buttons share
	// one pixel column as their common border.
	auto *cancel = new ui::Button(ui::Point(0, WINDOW_HEIGHT - 16), ui::Point(WINDOW_WIDTH - 75, 16), "Cancel", "");
	cancel->style.horizontalAlign = LEFT;
	cancel->SetActionCallback({ [this] { Exit(); }, {}, {} });
	AddComponent(cancel);
	escapeButton = cancel;
	auto *okay = new ui::Button(ui::Point(WINDOW_WIDTH - 76, WINDOW_HEIGHT - 16), ui::Point(76, 16), "Save", "");
	okay->style.horizontalAlign = LEFT;
	okay->style.textNormal = TITLE_COLOUR;
	okay->SetActionCallback({ [this] { Save(); }, {}, {} });
	AddComponent(okay);
	returnButton = okay;
	// Without a game save the dialog still opens, only with no thumbnail. The renderer works from
	// the save's own GameSave, 220 - 16 = 204 pixels wide.
	if (GameSave *gameSave = this->save.GetGameSave())
	{
		thumbnailRenderer = new ThumbnailRendererTask(gameSave, WINDOW_WIDTH - 16, -1, false, true, false);
		thumbnailRenderer->Start();
	}
	Show();
}

LocalSaveActivity::~LocalSaveActivity()
{
	// The pointer is set only while a renderer is outstanding: OnTick clears it after Finish, so a
	// finished task is not abandoned as well.
	if (thumbnailRenderer)
	{
		thumbnailRenderer->Abandon();
	}
}

// A slash anywhere or a leading dot could reach outside "Saves" or hide the file, so such names are refused.
void LocalSaveActivity::Save()
{
	String name = filenameField->GetText();
	// "a/b" and ".castle" are refused while "my.castle" passes. The empty test has to come before
	// name[0].
	if (name.find(U'/') != String::npos || (!name.empty() && name[0] == U'.'))
	{
		new ErrorMessage("Error", "Invalid filename.", {});
		return;
	}
	if (name.empty())
	{
		new ErrorMessage("Error", "You must specify a filename.", {});
		return;
	}
	// The name "castle" becomes "Saves/castle.qzs", relative to the working directory.
	ByteString path = ByteString(SAVE_FOLDER) + "/" + name.EncodeUtf8() + ".qzs";
	// The name and path are set before the overwrite question, so they stay set if the user
	// declines; the next press of Save replaces them.
	save.SetDisplayName(name);
	save.SetFileName(path);
	if (Client::PathExists(path))
	{
		// The confirmation only records the path, captured by copy since this call has returned by
		// then. OnTick does the writing.
		new ConfirmPrompt("Overwrite file", "Are you sure you wish to overwrite\n" + path.DecodeUtf8(true),
			{ [this, path] { confirmedPath = path; }, {} }, "Confirm");
		return;
	}
	WriteToDisk(path);
}

void LocalSaveActivity::WriteToDisk(ByteString path)
{
	// The folder has to exist before the file is opened in it, which matters for the first save.
	Client::CreateFolder(SAVE_FOLDER);
	Json::Value authors;
	authors["type"] = "localsave";
	authors["username"] = Client::Instance().GetSignedInUser().Username;
	// The title is the relative path with its extension, not the name the user typed.
	authors["title"] = path;
	authors["date"] = Json::UInt64(std::time(nullptr));
	Client::Instance().WriteAuthorship(authors);
	GameSave *gameSave = save.GetGameSave();
	// The record is attached before Serialise, because the bytes written below are produced there.
	gameSave->authors = authors;
	std::vector<char> bytes = gameSave->Serialise();
	if (bytes.empty())
	{
		new ErrorMessage("Error", "Unable to serialize game data.", {});
		return;
	}
	// A true result means failure here, so the dialog stays open and the user can try again.
	if (Client::WriteWholeFile(bytes, path))
	{
		new ErrorMessage("Error", "Unable to write save file.", {});
		return;
	}
	// Calling an empty std::function would throw, hence the test. The callback gets a pointer to
	// the dialog's own member, so it runs before Exit and must not keep the pointer.
	if (callback)
	{
		callback(&save);
	}
	Exit();
}

// A confirmed overwrite is written in the dialog's own tick: the dialog can close itself only during one of
// its own dispatches, and the prompt's would leave it undeleted.
void LocalSaveActivity::OnTick(float)
{
	if (confirmedPath)
	{
		// The path is taken out before the write, so a failed write reports its error once instead
		// of on each later tick.
		WriteToDisk(*std::exchange(confirmedPath, std::nullopt));
	}
	if (!thumbnailRenderer)
	{
		return;
	}
	thumbnailRenderer->Poll();
	if (thumbnailRenderer->GetDone())
	{
		thumbnail = thumbnailRenderer->Finish();
		// Finish has handed over the image; clearing the pointer ends the polling and keeps the
		// destructor away from the task.
		thumbnailRenderer = nullptr;
	}
}

void LocalSaveActivity::OnDraw()
{
	Canvas *canvas = GetCanvas();
	canvas->AddRgbaImage(SaveToDiskIllustration(), 0, 0, ILLUSTRATION_ALPHA);
	// The illustration is drawn first and then cleared under the window, so it shows only around
	// it.
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 3, size.Y + 3);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
	if (!thumbnail)
	{
		return;
	}
	// Centres the image: one 204 pixels wide in the 220 pixel window starts 8 pixels in.
	int x = position.X + (size.X - thumbnail->Width()) / 2;
	canvas->DrawImage(thumbnail.get(), x, position.Y + THUMBNAIL_TOP, 255);
	canvas->DrawRect(x, position.Y + THUMBNAIL_TOP, thumbnail->Width(), thumbnail->Height(), 180, 180, 180, 255);
}
