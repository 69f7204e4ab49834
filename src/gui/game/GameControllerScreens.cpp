// The controller's screens, online actions, notifications and updates. The screens themselves are opened
// where marked; what the controller checks before and does with their results is all here.
#include "gui/game/GameController.h"

#include "client/BuildIdentity.h"
#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "common/StringBuilder.h"
#include "gui/ChildScreen.h"
#include "gui/colourpicker/ColourPickerActivity.h"
#include "gui/console/ConsoleController.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/InformationMessage.h"
#include "gui/elementsearch/ElementSearchActivity.h"
#include "gui/filebrowser/FileBrowserActivity.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameModelException.h"
#include "gui/game/GameView.h"
#include "gui/game/Menu.h"
#include "gui/game/Notification.h"
#include "gui/login/LoginController.h"
#include "gui/options/OptionsController.h"
#include "gui/preview/PreviewController.h"
#include "gui/profile/ProfileActivity.h"
#include "gui/render/RenderController.h"
#include "gui/save/ServerSaveActivity.h"
#include "gui/search/SearchController.h"
#include "gui/stamps/LocalBrowserController.h"
#include "gui/tags/TagsController.h"
#include "gui/update/UpdateActivity.h"
#include "gui/toolkit/Engine.h"
#include "scripting/CommandInterface.h"
#include "scripting/Event.h"
#include "simulation/Simulation.h"

#include <functional>
#include <memory>

// The browser is made once and kept, with its page, query and filters, until the controller goes.
void GameController::OpenSearch(String query)
{
	if (!searchScreen)
	{
		// The browser owns the previews it opens and is told which save, if any, the user opened there.
		auto openPreview = [](int saveID, int saveDate, bool instant,
							   std::function<void(const SaveInfo *)> chosen) -> ChildScreen * {
			// The completion is written before the preview exists, so it captures a shared holder
			// that is filled once the constructor has returned. The holder lives as long as the
			// completion does.
			auto preview = std::make_shared<PreviewController *>(nullptr);
			*preview = new PreviewController(saveID, saveDate, instant, [preview, chosen] {
				PreviewController *ended = *preview;
				// The browser is called back in either case; null tells it that the preview closed
				// without a request to open the save.
				chosen(ended->IsOpenRequested() ? ended->GetSaveInfo() : nullptr);
			});
			return *preview;
		};
		searchScreen = new SearchController(
			[this] {
				// Read from the member when the callback runs, since the browser does not exist
				// yet while this lambda is being made.
				auto *search = static_cast<SearchController *>(searchScreen);
				OpenChosenSave(search->GetLoadedSave());
				// The release has to come last, because OpenChosenSave still works with the
				// record. It also runs when nothing was chosen.
				search->ReleaseLoadedSave();
			},
			openPreview);
	}
	auto *search = static_cast<SearchController *>(searchScreen);
	// An empty query means "show the browser as it was left", not "search for nothing".
	if (!query.empty())
	{
		search->SetQuery(query);
	}
	search->GetView()->MakeActiveWindow();
}

void GameController::OpenSavePreview(int saveID, int saveDate, bool instant)
{
	// The completion needs the preview it belongs to, which exists only once the constructor has returned. A
	// record whose save never arrived or did not parse is not taken: the field would not show what it names.
	auto preview = std::make_shared<PreviewController *>(nullptr);
	auto loadPreviewedSave = [this, preview] {
		SaveInfo *save = (*preview)->GetSaveInfo();
		if ((*preview)->IsOpenRequested() && save && save->GetGameSave())
		{
			OpenChosenSave(save);
		}
	};
	*preview = new PreviewController(saveID, saveDate, instant, loadPreviewedSave);
	// The controller takes hold of the preview before its window is shown, so that it can delete
	// the screen after its exit.
	HoldPreview(*preview);
	ui::Engine::Instance().ShowWindow((*preview)->GetView());
}

void GameController::OpenSavePreview()
{
	if (SaveInfo *save = model->GetSave())
	{
		OpenSavePreview(save->GetID(), 0, false);
	}
}

// A sign-in screen dismissed with Escape never exits: it goes when the next one opens.
void GameController::OpenLogin()
{
	// On the first opening the pointer is null, and deleting null does nothing.
	delete loginScreen;
	auto *login = new LoginController();
	loginScreen = login;
	ui::Engine::Instance().ShowWindow(login->GetView());
}

void GameController::OpenProfile()
{
	User user = Client::Instance().GetSignedInUser();
	// A user ID of 0 means that nobody is signed in. The sign-in screen then takes the profile's
	// place, and the profile has to be asked for again afterwards.
	if (!user.UserID)
	{
		OpenLogin();
		return;
	}
	// The profile window shows itself and deletes itself when it closes.
	new ProfileActivity(user.Username);
}

void GameController::OpenTags()
{
	SaveInfo *save = model->GetSave();
	// Tags belong to a save on the server, so a record with ID 0 is refused just like no save at
	// all.
	if (!save || !save->GetID())
	{
		ShowError("Error", "No save open");
		return;
	}
	delete tagsScreen;
	// The screen is given the model's own record, so its end needs only a refresh of the view and
	// no new SetSave.
	auto *tags = new TagsController([this] { view->NotifySaveChanged(model); }, save);
	tagsScreen = tags;
	ui::Engine::Instance().ShowWindow(tags->GetView());
}

void GameController::OpenStamps()
{
	delete stampsScreen;
	// The callback finds the browser through the member, which is set only after the constructor
	// returns. It must therefore not run during construction.
	stampsScreen = new LocalBrowserController([this] {
		auto *browser = static_cast<LocalBrowserController *>(stampsScreen);
		StampChosen(browser->GetSave(), browser->GetMoveToFront());
	});
	ui::Engine::Instance().ShowWindow(stampsScreen->GetView());
}

// A screen closed earlier stays until the next opening replaces it.
void GameController::OpenOptions()
{
	delete optionsScreen;
	optionsScreen = new OptionsController(model, [this] { OptionsClosed(); });
	ui::Engine::Instance().ShowWindow(optionsScreen->GetView());
}

void GameController::OptionsClosed()
{
	// The options screen was given the model itself, so its changes are already there; what is
	// left is to refresh the quick options and store the preferences.
	model->UpdateQuickOptions();
	Client::Instance().SavePreferences();
}

void GameController::OpenRenderOptions()
{
	delete renderOptionsScreen;
	// The empty callback is enough because the screen works directly on the model's renderer and
	// hands back no result.
	renderOptionsScreen = new RenderController(model->GetRenderer(), {});
	ui::Engine::Instance().ShowWindow(renderOptionsScreen->GetView());
}

// The console is made once and kept, with its history, until the controller goes.
void GameController::ShowConsole()
{
	if (!consoleScreen)
	{
		consoleScreen = new ConsoleController(interpreter);
	}
	consoleScreen->GetView()->MakeActiveWindow();
}

void GameController::HideConsole()
{
	// Before the first ShowConsole there is nothing to hide. Only the window closes; the console
	// and its history are kept.
	if (consoleScreen)
	{
		consoleScreen->GetView()->CloseActiveWindow();
	}
}

void GameController::OpenLocalBrowse()
{
	// The callback's unique_ptr owns the file and destroys it when the callback ends, so
	// LocalFileChosen only borrows the pointer.
	new FileBrowserActivity("Saves/", [this](std::unique_ptr<SaveFile> file) { LocalFileChosen(file.get()); });
}

void GameController::LocalFileChosen(SaveFile *file)
{
	HistorySnapshot();
	model->SetSaveFile(file, ShiftHeld());
}

void GameController::OpenColourPicker()
{
	new ColourPickerActivity(model->GetColourSelectorColour(), [this](ui::Colour colour) { ColourPicked(colour); });
}

void GameController::ColourPicked(ui::Colour colour)
{
	// The picked colour goes both to the selector and to the preset, so the two agree afterwards.
	model->SetColourSelectorColour(colour);
	model->SetPresetColour(colour);
}

void GameController::OpenElementSearch()
{
	new ElementSearchActivity(this, ElementSearchTools());
}

std::vector<Tool *> GameController::ElementSearchTools() const
{
	std::vector<Tool *> tools;
	for (Menu *menu : model->GetMenuList())
	{
		// Nothing removes duplicates, so a tool that stands in two menus is listed twice.
		tools.insert(tools.end(), menu->GetToolList().begin(), menu->GetToolList().end());
	}
	// Kept in a local so that begin and end in the next line belong to the same vector.
	std::vector<Tool *> extra = model->GetExtraElementTools();
	tools.insert(tools.end(), extra.begin(), extra.end());
	return tools;
}

void GameController::OpenChosenSave(SaveInfo *save)
{
	// Null is an ordinary result here: the browser closed without a save being chosen.
	if (!save)
	{
		return;
	}
	try
	{
		// The snapshot is made before the risky step, so it remains in the history even when
		// SetSave throws and the error is shown.
		HistorySnapshot();
		model->SetSave(save, ShiftHeld());
	}
	catch (const std::exception &error)
	{
		ShowError("Cannot open save", ByteString(error.what()).DecodeUtf8(true));
	}
}

GameSave *GameController::BuildUploadSave()
{
	std::unique_ptr<GameSave> save = model->GetSimulation()->Save(IncludePressureOnSave());
	if (!save)
	{
		ShowError("Error", "Unable to build save.");
		return nullptr;
	}
	save->paused = model->GetPaused();
	// Ownership passes to the caller, and both callers hand the save on to the record they upload.
	return save.release();
}

void GameController::OpenSaveWindow()
{
	if (!model->GetUser().UserID)
	{
		ShowError("Error", "You need to login to upload saves.");
		return;
	}
	GameSave *save = BuildUploadSave();
	if (!save)
	{
		return;
	}
	// The dialog works on a copy of the current record, so the model keeps its own until the
	// upload is done. With no save open, a blank record with ID 0 carries the user's name.
	SaveInfo record = model->GetSave() ? *model->GetSave()
									   : SaveInfo(0, 0, 0, 0, 0, model->GetUser().Username, String());
	record.SetGameSave(save);
	// The dialog shows itself and deletes itself when it closes.
	new ServerSaveActivity(record, [this](SaveInfo &uploaded) { SaveUploaded(&uploaded, true); });
}

void GameController::SaveAsCurrent()
{
	User user = model->GetUser();
	SaveInfo *current = model->GetSave();
	// Only the save's owner may update it in place, which is decided by comparing user names. The
	// field is built into a save only after this check has passed.
	if (current && user.UserID && user.Username == current->GetUserName())
	{
		GameSave *save = BuildUploadSave();
		if (!save)
		{
			return;
		}
		SaveInfo record = *current;
		record.SetGameSave(save);
		// An update passes false for votedUp, so the votes already in the record are left alone.
		new ServerSaveActivity(record, true, [this](SaveInfo &uploaded) { SaveUploaded(&uploaded, false); });
		return;
	}
	// Someone signed in with no save open, or with another user's save, gets the ordinary upload
	// dialog instead.
	if (user.UserID)
	{
		OpenSaveWindow();
		return;
	}
	ShowError("Error", "You need to login to upload saves.");
}

void GameController::SaveUploaded(SaveInfo *save, bool votedUp)
{
	// A new upload is shown at once with its uploader's own vote: the vote is set to 1 and the up
	// votes to 1. This has to happen before the record goes to the model.
	if (votedUp)
	{
		save->SetVote(1);
		save->SetVotesUp(1);
	}
	model->SetSave(save, ShiftHeld());
}

void GameController::Vote(int direction)
{
	SaveInfo *save = model->GetSave();
	// Voting needs an open save, a signed-in user and a save ID other than 0. A vote already cast,
	// up or down, cannot be changed here.
	if (!save || !model->GetUser().UserID || !save->GetID() || save->GetVote())
	{
		return;
	}
	try
	{
		model->SetVote(direction);
	}
	catch (const GameModelException &error)
	{
		ShowError("Error while voting", ByteString(error.what()).DecodeUtf8(true));
	}
}

void GameController::RemoveNotification(Notification *notification)
{
	model->RemoveNotification(notification);
}

void GameController::NotifyUpdateAvailable(Client *client)
{
	const char *message = nullptr;
	switch (client->GetUpdateInfo().Type)
	{
	case UpdateInfo::KindStable:
		message = "A new version is available - click here to update";
		break;
	case UpdateInfo::KindBeta:
		message = "A new beta is available - click here to update";
		break;
	case UpdateInfo::KindSnapshot:
		message = "A new mod update is available - click here to update";
		break;
	default:
		// Any other kind of update adds no notification.
		return;
	}
	model->AddNotification(new UpdateNotification(this, ByteString(message).WidenToString()));
}

void GameController::ConfirmUpdate()
{
	UpdateInfo info = Client::Instance().GetUpdateInfo();
	StringBuilder text;
	text << "Are you sure you want to run the updater? Please save any changes before updating.\n\nCurrent version:\n ";
	text << "Mod version " << BuildIdentity::SnapshotNumber << "\nNew version:\n ";
	switch (info.Type)
	{
	case UpdateInfo::KindBeta:
		text << info.Major << "." << info.Minor << " Beta, Build " << info.Build;
		break;
	case UpdateInfo::KindSnapshot:
		text << "Mod version " << info.Snapshot;
		break;
	// Whatever is neither a beta nor a snapshot is described as stable: major 2, minor 1 and build
	// 30 read "2.1 Stable, Build 30".
	default:
		text << info.Major << "." << info.Minor << " Stable, Build " << info.Build;
		break;
	}
	// The heading is left out together with an empty changelog.
	if (!info.Changelog.empty())
	{
		text << "\n\nChangelog:\n" << info.Changelog;
	}
	// The second callback is empty because declining needs no action.
	new ConfirmPrompt("Run Updater", text.Build(), { [this] { RunUpdater(); }, {} }, "Confirm");
}

void GameController::RunUpdater()
{
	CloseEvent event;
	// Scripts hear of the closing while the game window is still open. The result is not used, so
	// they cannot stop the update.
	interpreter->HandleEvent(int(EventType::close), event);
	view->CloseActiveWindow();
	new UpdateActivity();
}

void GameController::Install()
{
	new ConfirmPrompt("Install Quarzel",
		"Do you wish to install Quarzel on this computer?\nThis allows you to open save files and saves directly "
		"from the website.",
		{ [] {
			 // The lambda captures nothing and reaches the client through its global instance, so
			 // it does not depend on this controller when the user answers.
			 if (Client::Instance().InstallDesktopIntegration())
			 {
				 new InformationMessage("Success", "Installation completed", false);
				 return;
			 }
			 new ErrorMessage("Could not install", "The installation did not complete due to an error", {});
		 },
			{} },
		"Confirm");
}
