// A file dropped on the window: a save or a stamp opens in the field; anything else is refused with a dialog.
#include "gui/game/GameView.h"

#include "client/Client.h"
#include "client/SaveFile.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/game/GameController.h"

void GameView::OnFileDrop(const ByteString &path)
{
	if (!path.ends_with(".qzs") && !path.ends_with(".stm"))
	{
		new ErrorMessage("Error loading save", "Dropped file is not a QZL save file (.qzs or .stm format)", {});
		return;
	}
	std::unique_ptr<SaveFile> file = Client::LoadSaveFile(path);
	if (!file)
	{
		return;
	}
	if (!file->GetError().empty())
	{
		new ErrorMessage("Error loading save", "Dropped save file could not be loaded: " + file->GetError(), {});
		return;
	}
	c->LoadSaveFile(file.get());
	introText = 0;
}
