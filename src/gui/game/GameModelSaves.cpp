// The model's record of what is loaded: saves and files with their loading, clearing and renumbering the
// field, the place save, the clipboard and votes.
#include "gui/game/GameModel.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "graphics/Renderer.h"
#include "gui/game/GameModelException.h"
#include "gui/game/GameView.h"
#include "simulation/AirModel.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"
#include "simulation/Snapshot.h"

// Settings go in first, then the field is emptied, then the particles are loaded. A non-zero
// result means the load failed, though the settings have already changed.
int GameModel::ApplySave(GameSave *save, bool invertIncludePressure, bool forceGravity)
{
	// A save can pause the simulation but never resume it.
	SetPaused(GetPaused() || save->paused);
	simulation->gravityMode = save->gravityMode;
	simulation->air->airMode = save->airMode;
	// Only the simulation's edge mode changes. The model's own edgeMode stays, and ClearSimulation
	// returns to it.
	simulation->edgeMode = save->edgeMode;
	simulation->legacyEnable = save->legacyEnable;
	simulation->waterEqualisation = save->waterEEnabled;
	simulation->aheatEnable = save->aheatEnable;
	bool running = simulation->gravity->IsEnabled();
	// Without forceGravity, gravity is started or stopped only when its state differs from the
	// save's. With it, as SetSave asks, the call is made even if the state already matches.
	if (save->gravityEnable && (forceGravity || !running))
	{
		simulation->gravity->start_grav_async();
	}
	else if (!save->gravityEnable && (forceGravity || running))
	{
		simulation->gravity->stop_grav_async();
	}
	ClearField();
	return simulation->Load(save, !invertIncludePressure);
}

void GameModel::ClearField()
{
	simulation->ClearSim();
	renderer->ClearAccumulation();
}

void GameModel::FillAuthorship(const SaveInfo &save, Json::Value &authors) const
{
	// Existing authorship is kept, and only a missing or zero id is filled in. An empty record is
	// built in full from the save's details.
	if (!authors.empty())
	{
		if (!authors.isMember("id") || authors["id"].asInt() == 0)
		{
			authors["id"] = save.GetID();
		}
		return;
	}
	authors["type"] = "save";
	authors["id"] = save.GetID();
	authors["username"] = save.GetUserName();
	authors["title"] = save.GetName().EncodeUtf8();
	authors["description"] = save.GetDescription().EncodeUtf8();
	authors["published"] = int(save.GetPublished());
	authors["date"] = save.updatedDate;
}

// Keeps a copy, so the caller still owns what it passed. Passing the current save skips the copy
// and loads it again. A save and a file are never held together, so the file is dropped.
void GameModel::SetSave(SaveInfo *save, bool invertIncludePressure)
{
	if (save != currentSave)
	{
		SaveInfo *copy = save ? new SaveInfo(*save) : nullptr;
		delete currentSave;
		currentSave = copy;
	}
	delete currentFile;
	currentFile = nullptr;
	if (currentSave && currentSave->GetGameSave())
	{
		GameSave *gameSave = currentSave->GetGameSave();
		if (ApplySave(gameSave, invertIncludePressure, true) == 0)
		{
			FillAuthorship(*currentSave, gameSave->authors);
			Client::Instance().SetAuthorInfo(gameSave->authors);
		}
	}
	notifySaveChanged();
	UpdateQuickOptions();
}

void GameModel::SetSaveFile(SaveFile *file, bool invertIncludePressure)
{
	// The same rule as in SetSave: the held file may be passed back to reload it, and any other
	// file is copied before the old one is deleted.
	if (file != currentFile)
	{
		SaveFile *copy = file ? new SaveFile(*file) : nullptr;
		delete currentFile;
		currentFile = copy;
	}
	delete currentSave;
	currentSave = nullptr;
	if (currentFile && currentFile->GetGameSave())
	{
		GameSave *gameSave = currentFile->GetGameSave();
		if (ApplySave(gameSave, invertIncludePressure, false) == 0)
		{
			Client::Instance().SetAuthorInfo(gameSave->authors);
		}
		hasUnsavedChanges = false;
	}
	notifySaveChanged();
	UpdateQuickOptions();
}

void GameModel::ClearSimulation()
{
	simulation->gravityMode = 0;
	simulation->air->airMode = 0;
	simulation->legacyEnable = 0;
	simulation->waterEqualisation = 0;
	// Goes back to the model's edge mode, which a loaded save may have overridden in the
	// simulation.
	simulation->SetEdgeMode(edgeMode);
	ClearField();
	Client::Instance().SetAuthorInfo(Json::Value(Json::objectValue));
	notifySaveChanged();
	UpdateQuickOptions();
}

// Renumbers the particles by saving the field and loading it again. Each early return comes before
// the field is cleared.
void GameModel::ReloadParticleOrder()
{
	// A step halted between particles is completed first, so that the save doesn't catch a
	// half-updated field.
	if (simulation->debugNextParticle)
	{
		simulation->FinishDebugStep();
	}
	std::unique_ptr<GameSave> save = simulation->Save(true);
	if (!save)
	{
		return;
	}
	simulation->SaveSimOptions(save.get());
	save->paused = GetPaused();
	std::vector<char> bytes = save->Serialise();
	if (bytes.empty())
	{
		return;
	}
	std::unique_ptr<GameSave> readBack;
	try
	{
		readBack = std::make_unique<GameSave>(std::move(bytes));
	}
	catch (const std::exception &)
	{
		return;
	}
	// The snapshot is taken just before clearing, to put the field back if the load fails.
	std::unique_ptr<Snapshot> before = simulation->TakeSnapshot();
	ClearField();
	if (simulation->Load(readBack.get(), true) != 0 && before)
	{
		simulation->Restore(*before);
	}
}

void GameModel::SetPlaceSave(GameSave *save)
{
	if (save != placeSave)
	{
		// The model keeps its own copy, unlike SetClipboard, which takes the pointer itself.
		GameSave *copy = save ? new GameSave(*save) : nullptr;
		delete placeSave;
		placeSave = copy;
	}
	notifyPlaceSaveChanged();
}

void GameModel::SetClipboard(GameSave *save)
{
	// The old clipboard is deleted first, so the argument must not be the one already held.
	delete clipboard;
	clipboard = save;
}

void GameModel::SetVote(int direction)
{
	if (!currentSave)
	{
		return;
	}
	if (Client::Instance().VoteSave(currentSave->GetID(), direction) != WebCallOk)
	{
		throw GameModelException("Could not vote: " + Client::Instance().GetLastError());
	}
	// The vote is recorded locally only once the server has accepted it; a refusal throws above
	// and leaves the save unchanged.
	currentSave->SetVote(direction);
	notifySaveChanged();
}
