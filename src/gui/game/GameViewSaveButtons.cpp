// The bottom row's save, vote, tag, sign-in and open buttons: what they show for the save and the user, their
// tips, their look while Ctrl is held, and what the save and open buttons do.
#include "gui/game/GameView.h"

#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/SplitButton.h"

namespace
{
// Keeps the bottom row in step with the open save, the signed-in user and the Ctrl key. The
// model's notifications run through NotifySaveChanged, which picks one of three displays and then
// sets the save button's state and tips. UpdateCtrlButtonLook reapplies state and tips when Ctrl
// matters, using the currentSaveType left by the last display. The button actions read Ctrl and
// the sign-in state afresh to choose between online and local windows.
constexpr int ONLINE_SAVE = 1;
constexpr int LOCAL_FILE = 2;
constexpr int INTRO_SHORTENED = 50;
// Saves that may not be saved over.
constexpr int PROTECTED_SAVES[] = { 404, 2157797 };
const ui::Colour BLACK(0, 0, 0, 255);
const ui::Colour WHITE(255, 255, 255, 255);
const ui::Colour DISABLED_BORDER(100, 100, 100, 255);
const ui::Colour LIKED(0, 108, 10, 255);
const ui::Colour DISLIKED(108, 0, 10, 255);
const ui::Colour DEFAULT_HOVER(20, 20, 20, 255);
const String SEARCH_TIP = "Find & open a simulation. Hold Ctrl to load offline saves.";
const String OFFLINE_SEARCH_TIP = "Open a simulation from your hard drive.";

bool SignedIn(const GameController *c)
{
	// A null controller counts as signed out; a user ID of 0 means nobody is signed in.
	return c && c->GetModel()->GetUser().UserID != 0;
}

void Paint(ui::Button *button, ui::Colour background, ui::Colour text)
{
	button->style.backgroundNormal = background;
	// Black buttons lighten to dark grey under the mouse; other backgrounds stay as they are.
	button->style.backgroundHover = background == BLACK ? DEFAULT_HOVER : background;
	button->style.textNormal = text;
	button->style.textHover = text;
}
}

void GameView::NotifyUserChanged(GameModel *sender)
{
	User user = sender->GetUser();
	if (user.UserID)
	{
		loginButton->SetText(user.Username.DecodeUtf8(true));
		loginButton->SetShowSplit(true);
		loginButton->SetToolTip2("Edit profile");
	}
	else
	{
		loginButton->SetText("[sign in]");
		loginButton->SetShowSplit(false);
		loginButton->SetToolTip2("Sign in to simulation server");
	}
	saveSimulationButtonEnabled = true;
	// The split, the votes and the tips all depend on the user, so the save's display is rebuilt
	// as well.
	NotifySaveChanged(sender);
}

void GameView::NotifySaveChanged(GameModel *sender)
{
	// Reset for each save, because ShowOnlineSave only ever withdraws the permission.
	saveSimulationAllowed = true;
	if (sender->GetSave())
	{
		ShowOnlineSave(sender);
	}
	else if (sender->GetSaveFile())
	{
		ShowLocalFile(sender);
	}
	else
	{
		ShowNoSave();
	}
	// Ctrl enables the button even for a protected save, since it then leads to the local save
	// window.
	saveSimulationButton->enabled = (saveSimulationButtonEnabled && saveSimulationAllowed) || ctrlBehaviour;
	// Comes after the display is chosen: the tips read whether the button is split.
	SetSaveButtonTooltips();
}

void GameView::ShowOnlineSave(GameModel *sender)
{
	SaveInfo *save = sender->GetSave();
	User user = sender->GetUser();
	// An opened save cuts a long intro text short but never lengthens one that is already fading.
	if (introText > INTRO_SHORTENED)
	{
		introText = INTRO_SHORTENED;
	}
	saveSimulationButton->SetText(save->GetName());
	// The split, which offers changing the properties, appears only on the user's own saves.
	saveSimulationButton->SetShowSplit(save->GetUserName() == user.Username);
	reloadButton->enabled = true;
	// A vote needs a save with an ID, a signed-in user and no vote cast so far.
	bool canVote = save->GetID() && user.UserID && save->GetVote() == 0;
	upVoteButton->enabled = canVote;
	downVoteButton->enabled = canVote;
	// A cast vote disables both buttons, so its colour has to go into the disabled style to be
	// seen.
	upVoteButton->style.backgroundDisabled = save->GetVote() == 1 ? LIKED : BLACK;
	downVoteButton->style.backgroundDisabled = save->GetVote() == -1 ? DISLIKED : BLACK;
	for (ui::Button *vote : { upVoteButton, downVoteButton })
	{
		// Signed-in users keep the normal border, which tells an already used vote from one that
		// needs signing in.
		vote->style.borderDisabled = user.UserID ? vote->style.borderNormal : DISABLED_BORDER;
	}
	tagSimulationButton->enabled = save->GetID() != 0;
	String tags;
	for (const ByteString &tag : save->GetTags())
	{
		// The separator goes before every tag but the first, so "a" and "b" give "a b".
		tags += (tags.empty() ? String() : String(" ")) + tag.DecodeUtf8(true);
	}
	tagSimulationButton->SetText(tags.empty() || !save->GetID() ? String("[no tags set]") : tags);
	currentSaveType = ONLINE_SAVE;
	for (int id : PROTECTED_SAVES)
	{
		if (save->GetID() == id)
		{
			saveSimulationAllowed = false;
		}
	}
}

void GameView::ShowLocalFile(GameModel *sender)
{
	// A local file can be overwritten or saved anew only through the Ctrl actions, or when signed
	// out; the split here follows Ctrl alone.
	saveSimulationButton->SetShowSplit(ctrlBehaviour);
	saveSimulationButton->SetText(sender->GetSaveFile()->GetDisplayName());
	reloadButton->enabled = true;
	DisableVoting();
	currentSaveType = LOCAL_FILE;
}

void GameView::ShowNoSave()
{
	saveSimulationButton->SetShowSplit(false);
	saveSimulationButton->SetText("[untitled simulation]");
	reloadButton->enabled = false;
	DisableVoting();
	currentSaveType = 0;
}

void GameView::DisableVoting()
{
	for (ui::Button *vote : { upVoteButton, downVoteButton })
	{
		vote->enabled = false;
		vote->style.backgroundDisabled = BLACK;
		vote->style.borderDisabled = DISABLED_BORDER;
	}
	tagSimulationButton->enabled = false;
	tagSimulationButton->SetText("[no tags set]");
}

void GameView::SetSaveButtonTooltips()
{
	String right;
	String left;
	// Tested before Ctrl, as a signed-out user saves locally with or without it.
	if (!SignedIn(c))
	{
		right = "Save the simulation to your hard drive. Login to save online.";
		left = "Overwrite the open simulation on your hard drive.";
	}
	else if (ctrlBehaviour)
	{
		right = "Save the simulation to your hard drive.";
		left = "Overwrite the open simulation on your hard drive.";
	}
	else if (saveSimulationButton->GetShowSplit())
	{
		right = "Modify simulation properties";
		left = "Re-upload the current simulation";
	}
	else
	{
		right = "Upload a new simulation. Hold Ctrl to save offline.";
		left = "Re-upload the current simulation";
	}
	saveSimulationButton->SetToolTip2(right);
	saveSimulationButton->toolTip = left;
}

void GameView::UpdateCtrlButtonLook()
{
	if (ctrlBehaviour)
	{
		Paint(saveSimulationButton, WHITE, BLACK);
		Paint(searchButton, WHITE, BLACK);
		saveSimulationButton->enabled = true;
		SetSaveButtonTooltips();
		searchButton->toolTip = OFFLINE_SEARCH_TIP;
		// Splits the button for a local file while Ctrl is held, giving overwriting and saving
		// anew a half each.
		if (currentSaveType == LOCAL_FILE)
		{
			saveSimulationButton->SetShowSplit(true);
		}
		return;
	}
	Paint(saveSimulationButton, BLACK, WHITE);
	Paint(searchButton, BLACK, WHITE);
	// Falls back to the stored flags, which the Ctrl override leaves untouched.
	saveSimulationButton->enabled = saveSimulationButtonEnabled && saveSimulationAllowed;
	SetSaveButtonTooltips();
	searchButton->toolTip = SEARCH_TIP;
	if (currentSaveType == LOCAL_FILE)
	{
		saveSimulationButton->SetShowSplit(false);
	}
}

void GameView::SaveLeftAction()
{
	if (!ctrlBehaviour && SignedIn(c))
	{
		c->SaveAsCurrent();
		return;
	}
	// True here and false in SaveRightAction is what tells overwriting from saving under a new
	// name.
	c->OpenLocalSaveWindow(true);
}

void GameView::SaveRightAction()
{
	if (!ctrlBehaviour && SignedIn(c))
	{
		c->OpenSaveWindow();
		return;
	}
	c->OpenLocalSaveWindow(false);
}

void GameView::SearchAction()
{
	// The prompt is shown only when there are changes to lose, and refusing it opens neither
	// browser.
	if (c->GetHasUnsavedChanges() &&
		!ConfirmPrompt::Blocking("WARNING: You have unsaved changes", "Are you sure you want to continue?", "Confirm"))
	{
		return;
	}
	if (ctrlBehaviour)
	{
		c->OpenLocalBrowse();
		return;
	}
	c->OpenSearch(String());
}
