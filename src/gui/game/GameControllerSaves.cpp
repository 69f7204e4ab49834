// The controller's saves, stamps, clipboard and placing.
#include "gui/game/GameController.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/localsave/LocalSaveActivity.h"
#include "simulation/Simulation.h"

#include <ctime>

namespace
{
constexpr char LOCAL_SAVE_FOLDER[] = "Saves";

// Holds the two fields common to the records made here; the callers add the date, and a title for
// local saves.
Json::Value AuthorshipRecord(const char *type, const GameModel &model)
{
	Json::Value record(Json::objectValue);
	record["type"] = type;
	record["username"] = model.GetUser().Username;
	return record;
}

Json::UInt Now()
{
	return Json::UInt(std::time(nullptr));
}
}

bool GameController::ShiftHeld() const
{
	return view->ShiftBehaviour();
}

bool GameController::IncludePressureOnSave() const
{
	// Shift inverts the setting instead of forcing it: with pressure on, holding Shift saves
	// without it, and with pressure off, Shift saves with it.
	return model->GetIncludePressure() != ShiftHeld();
}

void GameController::ShowError(String title, String message)
{
	// This does not end the caller's work; a caller that cannot go on has to return by itself.
	new ErrorMessage(std::move(title), std::move(message), {});
}

void GameController::LoadSave(SaveInfo *save)
{
	// No undo step is made here, unlike in ReloadSim, so a caller that wants one takes the
	// snapshot first.
	model->SetSave(save, ShiftHeld());
}

void GameController::LoadSaveFile(SaveFile *file)
{
	model->SetSaveFile(file, ShiftHeld());
}

void GameController::ReloadSim()
{
	// The online save comes before the local file. One whose data is absent is passed over, and
	// when neither has data the field and the undo history stay untouched.
	if (SaveInfo *save = model->GetSave(); save && save->GetGameSave())
	{
		HistorySnapshot();
		model->SetSave(save, ShiftHeld());
		return;
	}
	if (SaveFile *file = model->GetSaveFile(); file && file->GetGameSave())
	{
		HistorySnapshot();
		model->SetSaveFile(file, ShiftHeld());
	}
}

void GameController::ClearSim()
{
	// The snapshot comes first, while the field still holds what Undo should bring back.
	HistorySnapshot();
	model->SetSave(nullptr, false);
	model->ClearSimulation();
}

void GameController::OpenLocalSaveWindow(bool asCurrent)
{
	model->ReloadParticleOrder();
	std::unique_ptr<GameSave> save = model->GetSimulation()->Save(IncludePressureOnSave());
	if (!save)
	{
		ShowError("Error", "Unable to build save.");
		return;
	}
	save->paused = model->GetPaused();
	SaveFile file("");
	SaveFile *current = model->GetSaveFile();
	if (current)
	{
		file.SetFileName(current->GetFileName());
		file.SetDisplayName(current->GetDisplayName());
	}
	// The raw pointer is kept because the authorship is added and the bytes are produced after the
	// save has been handed to the file.
	GameSave *gameSave = save.release();
	file.SetGameSave(gameSave);
	// Saving as current needs a current file to overwrite; without one the dialog asks for a name.
	if (!asCurrent || !current)
	{
		new LocalSaveActivity(file, [this](SaveFile *saved) { LocalSaveDone(saved); });
		return;
	}
	ByteString fileName = file.GetFileName();
	// With autoReload on, the old contents are copied before being overwritten, for example from
	// "fort.cps" to "fort.cps.backup".
	if (autoReload && Client::PathExists(fileName))
	{
		Client::WriteWholeFile(Client::ReadWholeFile(fileName), fileName + ".backup");
	}
	Json::Value authors = AuthorshipRecord("localsave", *model);
	authors["title"] = fileName;
	authors["date"] = Now();
	Client::Instance().WriteAuthorship(authors);
	// The record has to be in the save before Serialise runs, or the written file would lack it.
	gameSave->authors = authors;
	model->SetSaveFile(&file, ShiftHeld());
	Client::CreateFolder(LOCAL_SAVE_FOLDER);
	std::vector<char> bytes = gameSave->Serialise();
	if (bytes.empty())
	{
		// The file stays current, but it no longer holds what is in the field.
		model->SetHasUnsavedChanges(true);
		ShowError("Error", "Unable to serialize game data.");
		return;
	}
	// A true result means that the write failed.
	if (Client::WriteWholeFile(bytes, fileName))
	{
		model->SetHasUnsavedChanges(true);
		ShowError("Error", "Unable to write save file.");
		return;
	}
	model->SetInfoTip("Saved Successfully");
}

void GameController::LocalSaveDone(SaveFile *file)
{
	model->SetSaveFile(file, ShiftHeld());
}

void GameController::CopyRegion(ui::Point position1, ui::Point position2)
{
	std::unique_ptr<GameSave> save = model->GetSimulation()->SaveArea(IncludePressureOnSave(), position1.X,
		position1.Y, position2.X, position2.Y);
	// Unlike StampRegion, a failed copy shows no error and leaves the previous clipboard in place.
	if (!save)
	{
		return;
	}
	Json::Value authors = AuthorshipRecord("clipboard", *model);
	authors["date"] = Now();
	Client::Instance().WriteAuthorship(authors);
	save->authors = authors;
	save->paused = model->GetPaused();
	// Releasing the pointer gives the save up to the model; nothing here may delete it afterwards.
	model->SetClipboard(save.release());
}

void GameController::CutRegion(ui::Point position1, ui::Point position2)
{
	// The copy has to precede the clearing. CopyRegion takes two corners but ClearArea a corner
	// and a size: (10, 10) to (30, 25) clears 20 by 15.
	CopyRegion(position1, position2);
	model->GetSimulation()->ClearArea(position1.X, position1.Y, position2.X - position1.X,
		position2.Y - position1.Y);
}

ByteString GameController::StampRegion(ui::Point position1, ui::Point position2)
{
	std::unique_ptr<GameSave> save = model->GetSimulation()->SaveArea(IncludePressureOnSave(), position1.X,
		position1.Y, position2.X, position2.Y);
	if (!save)
	{
		ShowError("Could not create stamp", "Error generating save file");
		return "";
	}
	save->paused = model->GetPaused();
	// The save is only lent: the unique_ptr destroys it on return, whether or not it was stored.
	ByteString name = Client::Instance().StoreStamp(save.get());
	if (name.empty())
	{
		ShowError("Could not create stamp", "Error serializing save file");
	}
	return name;
}

bool GameController::LoadClipboard()
{
	GameSave *clipboard = model->GetClipboard();
	if (!clipboard)
	{
		return false;
	}
	model->SetPlaceSave(clipboard);
	// The save is fetched again because the model's own placed save is the one that must be
	// expanded, whether or not it is the object passed in.
	if (GameSave *placed = model->GetPlaceSave(); placed && placed->Collapsed())
	{
		placed->EnsureExpanded();
	}
	return true;
}

void GameController::LoadStamp(GameSave *stamp)
{
	model->SetPlaceSave(stamp);
	if (GameSave *placed = model->GetPlaceSave(); placed && placed->Collapsed())
	{
		placed->EnsureExpanded();
	}
}

void GameController::StampChosen(SaveFile *stamp, bool moveToFront)
{
	if (!stamp)
	{
		return;
	}
	// A stamp that failed to load is reported and keeps its place in the list.
	if (!stamp->GetError().empty())
	{
		ShowError("Error loading stamp", stamp->GetError());
	}
	else if (moveToFront)
	{
		Client::Instance().MoveStampToFront(stamp->GetDisplayName().EncodeUtf8());
	}
	LoadStamp(stamp->GetGameSave());
}

void GameController::TranslateSave(ui::Point vector)
{
	GameSave *placed = model->GetPlaceSave();
	if (!placed)
	{
		return;
	}
	Vector2d applied = placed->Translate(Vector2dMake(float(vector.X), float(vector.Y)));
	model->SetPlaceSave(placed);
	view->SetPlaceSaveOffset(view->GetPlaceSaveOffset() + ui::Point(int(applied.x), int(applied.y)));
}

void GameController::TransformSave(Matrix2d transform)
{
	GameSave *placed = model->GetPlaceSave();
	if (!placed)
	{
		return;
	}
	placed->Transform(transform, Vector2dMake(0, 0));
	model->SetPlaceSave(placed);
}

void GameController::PlaceSave(ui::Point position)
{
	GameSave *placed = model->GetPlaceSave();
	if (!placed)
	{
		return;
	}
	// Taken before the load so that one Undo removes the whole placed save.
	HistorySnapshot();
	model->SetHasUnsavedChanges(true);
	Simulation *simulation = model->GetSimulation();
	simulation->particlesChanged = 1;
	// A nonzero result is a failure: the pause state and the authorship then stay as they were.
	if (simulation->LoadAt(placed, !ShiftHeld(), position.X, position.Y) != 0)
	{
		return;
	}
	// Placing can pause the simulation but never resumes it: a running save placed into a paused
	// field leaves it paused.
	model->SetPaused(placed->paused || model->GetPaused());
	Client::Instance().MergeAuthorship(placed->authors);
}
