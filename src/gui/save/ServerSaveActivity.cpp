// The server save dialog: layout, title switching, the checks before an upload, the authorship record, the
// blocking upload of the full dialog and the background upload of the save-now form.
#include "gui/save/ServerSaveActivity.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/InformationMessage.h"
#include "gui/dialogs/SaveIDMessage.h"
#include "gui/save/SaveUploadTask.h"
#include "gui/save/UploadHelpTexts.h"
#include "gui/save/UploadIllustration.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Checkbox.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"
#include "tasks/ThumbnailRendererTask.h"

#include <ctime>
#include <utility>

namespace
{
constexpr int WINDOW_WIDTH = 440;
constexpr int WINDOW_HEIGHT = 200;
constexpr int SAVE_NOW_WIDTH = 200;
constexpr int SAVE_NOW_HEIGHT = 50;
constexpr int LEFT = 0;
constexpr int TOP = 0;
constexpr int DESCRIPTION_LIMIT = 254;
constexpr int THUMBNAIL_TOP = 25;
// Only the full dialog is wider than this; the save-now form gets no divider.
constexpr int DIVIDED_WIDTH = 220;
constexpr int ILLUSTRATION_X = -10;
constexpr float ILLUSTRATION_ALPHA = 0.7f;
const ui::Colour TITLE_COLOUR(140, 140, 255, 255);

ui::Button *MakeButton(ui::Point position, ui::Point size, String text, std::function<void()> action)
{
	auto *button = new ui::Button(position, size, text, "");
	button->SetActionCallback({ std::move(action), {}, {} });
	return button;
}

// Compares names and not user ids, because a save carries its author as a name.
bool SignedInAs(const ByteString &userName)
{
	return Client::Instance().GetSignedInUser().Username == userName;
}
}

// The parameters have the members' names and are moved from in the initialiser list, so the body
// must read this->save; plain save would be the emptied parameter.
ServerSaveActivity::ServerSaveActivity(SaveInfo save, std::function<void(SaveInfo &)> callback)
	: WindowActivity(ui::Point(-1, -1), ui::Point(WINDOW_WIDTH, WINDOW_HEIGHT)), save(std::move(save)),
	  callback(std::move(callback))
{
	titleLabel = new ui::Label(ui::Point(4, 5), ui::Point(WINDOW_WIDTH / 2 - 8, 16), "");
	titleLabel->style.horizontalAlign = LEFT;
	titleLabel->textColour = TITLE_COLOUR;
	AddComponent(titleLabel);
	// Needs titleLabel, so it comes after the label is made.
	RefreshTitle(this->save.GetName());
	auto *previewLabel = new ui::Label(ui::Point(WINDOW_WIDTH / 2 + 4, 5), ui::Point(WINDOW_WIDTH / 2 - 8, 16),
		"Preview:");
	previewLabel->style.horizontalAlign = LEFT;
	previewLabel->textColour = TITLE_COLOUR;
	AddComponent(previewLabel);
	nameField = new ui::Textbox(ui::Point(8, 25), ui::Point(WINDOW_WIDTH / 2 - 16, 16), this->save.GetName(),
		"[save name]");
	nameField->style.horizontalAlign = LEFT;
	// Runs as the name is edited, so the title switches between modifying and uploading while the
	// user types.
	nameField->SetActionCallback([this] { RefreshTitle(nameField->GetText()); });
	AddComponent(nameField);
	SetFocusedComponent(nameField);
	descriptionField = new ui::Textbox(ui::Point(8, 65), ui::Point(WINDOW_WIDTH / 2 - 16, WINDOW_HEIGHT - 85),
		this->save.GetDescription(), "[save description]");
	descriptionField->SetInputType(ui::Textbox::Multiline);
	descriptionField->SetMultiline(true);
	descriptionField->SetLimit(DESCRIPTION_LIMIT);
	descriptionField->style.horizontalAlign = LEFT;
	descriptionField->style.verticalAlign = TOP;
	AddComponent(descriptionField);
	publishedCheckbox = new ui::Checkbox(ui::Point(8, 45), ui::Point(WINDOW_WIDTH / 2 - 80, 16), "Publish", "");
	// The published state is taken over only from the user's own save. Another author's published
	// save starts unticked, so publishing it under a new name takes a deliberate tick.
	publishedCheckbox->ticked = SignedInAs(this->save.GetUserName()) && this->save.GetPublished();
	AddComponent(publishedCheckbox);
	pausedCheckbox = new ui::Checkbox(ui::Point(160, 45), ui::Point(55, 16), "Paused", "");
	pausedCheckbox->ticked = this->save.GetGameSave()->paused;
	AddComponent(pausedCheckbox);
	AddButtons();
	if (GameSave *gameSave = this->save.GetGameSave())
	{
		// Rendered in the background at 204 pixels wide, to fit the right half; OnTick collects
		// the picture.
		thumbnailRenderer = new ThumbnailRendererTask(gameSave, WINDOW_WIDTH / 2 - 16, -1, false, false, true);
		thumbnailRenderer->Start();
	}
	Show();
}

// Cancel and Save share the bottom of the left half: Cancel is 145 wide from 0 and Save starts at
// 144, so their borders fall on the same column. The two help buttons are 150 wide from 255,
// centred on the right half's middle at 330.
void ServerSaveActivity::AddButtons()
{
	auto *cancel = MakeButton(ui::Point(0, WINDOW_HEIGHT - 16), ui::Point(WINDOW_WIDTH / 2 - 75, 16), "Cancel",
		[this] { Exit(); });
	cancel->style.horizontalAlign = LEFT;
	AddComponent(cancel);
	escapeButton = cancel;
	auto *okay = MakeButton(ui::Point(WINDOW_WIDTH / 2 - 76, WINDOW_HEIGHT - 16), ui::Point(76, 16), "Save",
		[this] { Save(); });
	okay->style.horizontalAlign = LEFT;
	okay->style.textNormal = TITLE_COLOUR;
	AddComponent(okay);
	returnButton = okay;
	auto *help = MakeButton(ui::Point(WINDOW_WIDTH * 3 / 4 - 75, WINDOW_HEIGHT - 42), ui::Point(150, 16),
		"Publishing Info", [this] { OpenPublishingHelp(); });
	help->style.textNormal = TITLE_COLOUR;
	AddComponent(help);
	auto *rules = MakeButton(ui::Point(WINDOW_WIDTH * 3 / 4 - 75, WINDOW_HEIGHT - 22), ui::Point(150, 16),
		"Save Uploading Rules", [this] { OpenUploadRules(); });
	rules->style.textNormal = TITLE_COLOUR;
	AddComponent(rules);
}

ServerSaveActivity::ServerSaveActivity(SaveInfo save, bool, std::function<void(SaveInfo &)> callback)
	: WindowActivity(ui::Point(-1, -1), ui::Point(SAVE_NOW_WIDTH, SAVE_NOW_HEIGHT)), save(std::move(save)),
	  callback(std::move(callback))
{
	auto *label = new ui::Label(ui::Point(0, 0), ui::Point(SAVE_NOW_WIDTH, SAVE_NOW_HEIGHT), "Saving to server...");
	label->textColour = TITLE_COLOUR;
	AddComponent(label);
	// The order matters: the record goes into the save before the task takes its copy, and the
	// listener is in place before the task starts, however soon the upload ends.
	StampAuthorship();
	uploadTask = std::make_unique<SaveUploadTask>(this->save);
	uploadTask->AddTaskListener(this);
	uploadTask->Start();
	Show();
}

ServerSaveActivity::~ServerSaveActivity()
{
	// The pointer is cleared as soon as OnTick has finished the task, so only one still under way
	// is abandoned here.
	if (thumbnailRenderer)
	{
		thumbnailRenderer->Abandon();
	}
}

void ServerSaveActivity::RefreshTitle(String name)
{
	// The save keeps its original name until UploadNow, so this compares the typed name with that
	// one. For the user's own save "Reactor", typing "Reactor 2" gives the upload title, and going
	// back to "Reactor" gives the modify title again.
	bool modifying = !name.empty() && name == save.GetName() && SignedInAs(save.GetUserName());
	titleLabel->SetText(modifying ? String("Modify simulation properties:") : String("Upload new simulation:"));
}

void ServerSaveActivity::Save()
{
	// The dialog stays open after this error, so the name can still be filled in.
	if (nameField->GetText().empty())
	{
		new ErrorMessage("Error", "You must specify a save name.", {});
		return;
	}
	// Another author's save that is not to be published goes up without a question.
	if (!SignedInAs(save.GetUserName()) && publishedCheckbox->ticked)
	{
		String message = String("This save was created by ") + save.GetUserName().DecodeUtf8(true) +
			String(", you're about to publish this under your own name; If you haven't been given permission by the author "
			"to do so, please uncheck the publish box, otherwise continue");
		// The confirmation only sets a flag for OnTick. The second callback is empty, so declining
		// leaves the dialog as it was.
		new ConfirmPrompt("Publish", message, { [this] { publishConfirmed = true; }, {} }, "Confirm");
		return;
	}
	CloseAndUpload();
}

// Exit only schedules the deletion, so the dialog is still there while the upload runs.
void ServerSaveActivity::CloseAndUpload()
{
	Exit();
	UploadNow();
}

// Copies the fields into the save, stamps it and uploads it. It reads the components, so it works
// only in the full dialog, and the stamp must follow the setters because it records what they have
// set.
void ServerSaveActivity::UploadNow()
{
	save.SetName(nameField->GetText());
	save.SetDescription(descriptionField->GetText());
	save.SetPublished(publishedCheckbox->ticked);
	save.SetUserName(Client::Instance().GetSignedInUser().Username);
	// Drops the id the save came with, so the authorship record carries 0 and the id shown at the
	// end is not the old one.
	save.SetID(0);
	save.GetGameSave()->paused = pausedCheckbox->ticked;
	StampAuthorship();
	// This thread's own error: a background call may have left its own in the shared one meanwhile.
	if (Client::Instance().UploadSave(save) != WebCallOk)
	{
		new ErrorMessage("Error", "Upload failed with error:\n" + Client::GetThreadLastError(), {});
		return;
	}
	// Without a callback the message with the id is left out as well.
	if (!callback)
	{
		return;
	}
	new SaveIDMessage(save.GetID());
	callback(save);
}

// Builds the record from the save's present values and puts it in two places, the client's
// authorship store and the game save itself. It therefore has to run after the last change to the
// save and before the upload or the task's copy.
void ServerSaveActivity::StampAuthorship()
{
	Json::Value record;
	record["type"] = "save";
	record["id"] = save.GetID();
	record["username"] = Client::Instance().GetSignedInUser().Username;
	record["title"] = save.GetName().EncodeUtf8();
	record["description"] = save.GetDescription().EncodeUtf8();
	record["published"] = save.GetPublished() ? 1 : 0;
	// The explicit type picks one of Json::Value's integer constructors, since time_t is not the
	// same type on every platform.
	record["date"] = Json::UInt64(std::time(nullptr));
	Client::Instance().WriteAuthorship(record);
	save.GetGameSave()->authors = record;
}

void ServerSaveActivity::OpenPublishingHelp()
{
	new InformationMessage("Publishing Info", ByteString(PublishingHelpText()).WidenToString(), true);
}

void ServerSaveActivity::OpenUploadRules()
{
	new InformationMessage("Save Uploading Rules", ByteString(UploadRulesText()).WidenToString(), true);
}

// The task's own error: the client's last error may belong to another thread's call by now.
void ServerSaveActivity::NotifyDone(Task *task)
{
	if (task->GetSuccess())
	{
		if (callback)
		{
			// This is the dialog's save and not the task's copy, so it does not hold an id that
			// the service returned.
			callback(save);
		}
		Exit();
		return;
	}
	// The dialog is closed first, so that the error opens as a window of its own and outlives it.
	Exit();
	new ErrorMessage("Error", task->GetError(), {});
}

// A confirmed publish prompt is acted on in the dialog's own tick: the dialog deletes itself only at the end of
// one of its own dispatches, and the prompt's would leave it hidden and never deleted.
void ServerSaveActivity::OnTick(float)
{
	// Cleared as it is read, so one confirmation starts one upload.
	if (std::exchange(publishConfirmed, false))
	{
		CloseAndUpload();
	}
	if (thumbnailRenderer)
	{
		thumbnailRenderer->Poll();
		if (thumbnailRenderer->GetDone())
		{
			// Finish hands over the picture and ends the use of the task; the pointer is cleared
			// so that neither a later tick nor the destructor touches it again.
			thumbnail = thumbnailRenderer->Finish();
			thumbnailRenderer = nullptr;
		}
	}
	if (uploadTask)
	{
		uploadTask->Poll();
	}
}

void ServerSaveActivity::OnDraw()
{
	Canvas *canvas = GetCanvas();
	// Drawn before the dialog's area is cleared, so the part of it under the dialog is hidden.
	canvas->AddRgbaImage(UploadIllustration(), ILLUSTRATION_X, 0, ILLUSTRATION_ALPHA);
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 3, size.Y + 3);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
	if (size.X > DIVIDED_WIDTH)
	{
		// The divider sits on the last column of the left half: 219 pixels from the left edge for
		// a width of 440.
		int middle = position.X + size.X / 2 - 1;
		canvas->DrawLine(middle, position.Y, middle, position.Y + size.Y - 1, 255, 255, 255, 255);
	}
	if (!thumbnail)
	{
		return;
	}
	// Centres the picture in the right half: at 204 wide it starts (220 - 204) / 2 = 8 pixels into
	// that half.
	int x = position.X + size.X / 2 + (size.X / 2 - thumbnail->Width()) / 2;
	canvas->DrawImage(thumbnail.get(), x, position.Y + THUMBNAIL_TOP, 255);
	canvas->DrawRect(x, position.Y + THUMBNAIL_TOP, thumbnail->Width(), thumbnail->Height(), 180, 180, 180, 255);
}
