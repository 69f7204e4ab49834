// The preview window's layout, what it shows of the save, its tick and its input. The comments and the comment
// box are in PreviewViewComments.cpp, the drawing in PreviewViewDraw.cpp.
#include "gui/preview/PreviewView.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "common/DateFormat.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/TextPrompt.h"
#include "gui/preview/PreviewController.h"
#include "gui/preview/PreviewModel.h"
#include "gui/profile/ProfileActivity.h"
#include "gui/toolkit/AvatarButton.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/CopyTextButton.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/SaveRenderer.h"

#include <algorithm>

namespace
{
// The picture fills the upper left 306 by 192. The comments panel starts at x 307 and is 516 - 308
// = 208 wide, and the button row takes the bottom 19 rows, from y 323.
constexpr int W = 516;
constexpr int H = 342;
constexpr int PREVIEW_WIDTH = 306;
constexpr int PREVIEW_HEIGHT = 192;
constexpr int RETURN_KEY = 13;
constexpr int KEYPAD_ENTER_KEY = 0x40000058;

bool SignedIn()
{
	return Client::Instance().GetSignedInUser().UserID != 0;
}

ui::Button *ActionButton(ui::Point position, ui::Point size, const String &text, Icon icon)
{
	auto *button = new ui::Button(position, size, text, String());
	button->style.horizontalAlign = 0;
	button->style.verticalAlign = 1;
	button->SetIcon(icon);
	return button;
}

ui::Label *LeftLabel(ui::Point position, ui::Point size)
{
	auto *label = new ui::Label(position, size, String());
	label->style.horizontalAlign = 0;
	label->style.verticalAlign = 1;
	return label;
}

// Small saves are enlarged and large ones shrunk to fit the picture's box, keeping their aspect ratio.
void FitPreview(PixelBuffer &image)
{
	// A picture that already fits exactly is not resampled.
	if (image.Width() == PREVIEW_WIDTH && image.Height() == PREVIEW_HEIGHT)
	{
		return;
	}
	// The smaller ratio wins so that both sides fit: 612 by 192 gives min(0.5, 1) and becomes 306
	// by 96, while 153 by 96 gives 2 and becomes 306 by 192.
	float scale = std::min(float(PREVIEW_WIDTH) / float(image.Width()), float(PREVIEW_HEIGHT) / float(image.Height()));
	image.Resize(int(float(image.Width()) * scale), int(float(image.Height()) * scale), true, false);
}
}

PreviewView::PreviewView() : ui::Window(ui::Point(-1, -1), ui::Point(W, H))
{
	// Read once, because the layout depends on it. avatarButton is created only when this is true,
	// so NotifySaveChanged tests the same flag before using it.
	showAvatars = Client::Instance().LookUpPrefBool("ShowAvatars", true);
	bool signedIn = SignedIn();

	favButton = ActionButton(ui::Point(50, H - 19), ui::Point(51, 19), "Fav", IconFavourite);
	favButton->enabled = signedIn;
	// The callbacks look up controller when clicked, not now, which is why the buttons can be
	// built before AttachController runs.
	favButton->SetActionCallback({ [this] { controller->FavouriteSave(); }, {}, {} });
	AddComponent(favButton);

	reportButton = ActionButton(ui::Point(100, H - 19), ui::Point(51, 19), "Report", IconReport);
	reportButton->enabled = signedIn;
	reportButton->SetActionCallback({ [this] { ShowReportPrompt(); }, {}, {} });
	AddComponent(reportButton);

	openButton = ActionButton(ui::Point(0, H - 19), ui::Point(51, 19), "Open", IconOpen);
	openButton->SetActionCallback({ [this] { controller->DoOpen(); }, {}, {} });
	AddComponent(openButton);

	browserOpenButton = ActionButton(ui::Point(199, H - 19), ui::Point(108, 19), "Open in browser", IconOpen);
	browserOpenButton->SetActionCallback({ [this] { controller->OpenInBrowser(); }, {}, {} });
	AddComponent(browserOpenButton);

	// The text moves from x 5 to 39 to clear the avatar, which covers x 4 to 38.
	saveNameLabel = LeftLabel(ui::Point(showAvatars ? 39 : 5, 196), ui::Point(100, 16));
	AddComponent(saveNameLabel);

	// Either way the description ends at y 321, just above the buttons: 232 + 89 with avatars, 230
	// + 91 without.
	saveDescriptionLabel = new ui::Label(ui::Point(5, showAvatars ? 232 : 230),
		ui::Point(296, showAvatars ? H - 253 : H - 251), String());
	saveDescriptionLabel->SetMultiline(true);
	saveDescriptionLabel->style.horizontalAlign = 0;
	saveDescriptionLabel->style.verticalAlign = 0;
	saveDescriptionLabel->textColour = ui::Colour(180, 180, 180);
	AddComponent(saveDescriptionLabel);

	authorDateLabel = LeftLabel(ui::Point(showAvatars ? 39 : 5, 211), ui::Point(showAvatars ? 180 : 200, 16));
	AddComponent(authorDateLabel);

	if (showAvatars)
	{
		avatarButton = new ui::AvatarButton(ui::Point(4, 196), ui::Point(34, 34), ByteString());
		avatarButton->SetActionCallback([this] { OpenProfile(avatarButton->GetUsername()); });
		AddComponent(avatarButton);
	}

	viewsLabel = new ui::Label(ui::Point(226, 211), ui::Point(80, 16), String());
	viewsLabel->style.horizontalAlign = 2;
	viewsLabel->style.verticalAlign = 1;
	AddComponent(viewsLabel);

	// Placed at H + 1, below the window's own bottom edge.
	pageInfo = new ui::Label(ui::Point(391, H + 1), ui::Point(70, 16), "Page 1 of 1");
	AddComponent(pageInfo);

	commentsPanel = new ui::ScrollPanel(ui::Point(307, 1), ui::Point(W - 308, H - 20));
	AddComponent(commentsPanel);

	// Nine words whose use in a comment earns a hint; the two with a space match only beside one.
	listedWords = { "fuck", "shit", "cunt", "bitch", "bastard", "asshole", "wanker", "dick ", " twat" };
}

PreviewView::~PreviewView()
{
	RemoveCommentBox();
	if (submitCommentButton)
	{
		// Taken out of the window first, so that the component list is not left with a deleted
		// button.
		RemoveComponent(submitCommentButton);
		delete submitCommentButton;
	}
}

// Builds the parts that need the save ID, which only the controller knows. Each call adds new
// components, so it is meant to run once.
void PreviewView::AttachController(PreviewController *newController)
{
	controller = newController;
	String caption = "Click the box below to copy the save ID";
	int captionWidth = Canvas::TextWidth(caption);
	saveIDCaptionLabel = new ui::Label(ui::Point((W - (captionWidth + 20)) / 2, H + 5), ui::Point(captionWidth + 20, 16),
		caption);
	saveIDCaptionLabel->textColour = ui::Colour(150, 150, 150);
	AddComponent(saveIDCaptionLabel);

	String saveID = String::Build(controller->GetSaveID());
	int idWidth = Canvas::TextWidth(saveID);
	// With an ID 36 pixels wide, this label covers x 193 to 233 and the button below covers 235 to
	// 281, centred in the 516 wide window.
	saveIDLabel = new ui::Label(ui::Point((W - idWidth - 20) / 2 - 37, H + 22), ui::Point(40, 16), "Save ID:");
	AddComponent(saveIDLabel);

	// The copy button is given the caption label, so the caption has to be created first.
	saveIDButton = new ui::CopyTextButton(ui::Point((W - idWidth - 10) / 2, H + 20), ui::Point(idWidth + 10, 18), saveID,
		saveIDCaptionLabel);
	AddComponent(saveIDButton);
}

void PreviewView::ShowReportPrompt()
{
	new TextPrompt("Report Save",
		"Things to consider when reporting:\n\bw1)\bg When reporting stolen saves, please include the ID of the "
		"original save.\n\bw2)\bg Do not ask for saves to be removed from front page unless they break the "
		"rules.\n\bw3)\bg You may report saves for comments or tags too (including your own saves)",
		String(), "[reason]", true, { [this](const String &reason) { controller->Report(reason); }, {} });
}

void PreviewView::OpenProfile(const ByteString &userName)
{
	// The avatar button has an empty name until the record arrives; a click before then does
	// nothing.
	if (!userName.empty())
	{
		// The profile window shows itself and deletes itself when it closes.
		new ProfileActivity(userName);
	}
}

// Rebuilds everything shown from the model on each call. The first call comes from AddObserver,
// before the controller is attached, so nothing here may use controller.
void PreviewView::NotifySaveChanged(PreviewModel *model)
{
	SaveInfo *save = model->GetSaveInfo();
	// Dropped first, so a save without a parsed GameSave does not keep the previous picture.
	savePreview.reset();
	if (!save)
	{
		votesUp = 0;
		votesDown = 0;
		saveNameLabel->SetText(String());
		authorDateLabel->SetText(String());
		saveDescriptionLabel->SetText(String());
		favButton->enabled = false;
		// Open stays usable while the record is loading; the controller remembers the request and
		// acts on it once the save is ready.
		openButton->enabled = model->GetCanOpen();
		return;
	}
	votesUp = save->GetVotesUp();
	votesDown = save->GetVotesDown();
	saveNameLabel->SetText(save->GetName());
	// Equal dates mean the save was never updated. The date printed is updatedDate in both cases.
	String dateKind = save->createdDate == save->updatedDate ? String("Created:") : String("Updated:");
	String dateText = FormatShortDate(save->updatedDate).DecodeUtf8(true);
	String author = save->GetUserName().DecodeUtf8(true);
	if (showAvatars)
	{
		avatarButton->SetUsername(save->GetUserName());
		authorDateLabel->SetText("\bw" + author + " \bg" + dateKind + " \bw" + dateText);
	}
	else
	{
		authorDateLabel->SetText("\bgAuthor:\bw " + author + " \bg" + dateKind + " \bw" + dateText);
	}
	User user = Client::Instance().GetSignedInUser();
	// The ID test keeps a signed-out user, whose ID is 0, from counting as the author through a
	// matching name.
	userIsAuthor = user.UserID && user.Username == save->GetUserName();
	viewsLabel->SetText(String::Build("\bgViews:\bw ", save->views));
	saveDescriptionLabel->SetText(save->GetDescription());
	// A save already marked keeps the button enabled even when signed out; FavouriteSave checks
	// the sign-in itself before anything is sent.
	if (save->favourite)
	{
		favButton->enabled = true;
		favButton->SetText("Unfav");
	}
	else
	{
		favButton->SetText("Fav");
		favButton->enabled = user.UserID != 0;
	}
	if (save->GetGameSave())
	{
		savePreview = SaveRenderer::Instance().RenderWithDefaultModes(save->GetGameSave(), false, true);
		// FitPreview divides by the picture's width and height, so a missing picture or one
		// without pixels is skipped.
		if (savePreview && savePreview->Pixels())
		{
			FitPreview(*savePreview);
		}
	}
	else if (!model->GetCanOpen())
	{
		// Reached when the bytes failed to parse. While they are merely pending, GetCanOpen is
		// still true and the button is left alone.
		openButton->enabled = false;
	}
}

void PreviewView::NotifyCommentsPageChanged(PreviewModel *model)
{
	pageInfo->SetText(String::Build("Page ", model->GetCommentsPageNum(), " of ", model->GetCommentsPageCount()));
}

// Only stores the error, because the model calls this from inside its own Update. OnTick shows it
// once that call has returned; a second error in the same frame replaces the first text.
void PreviewView::SaveLoadingError(String message)
{
	loadError = true;
	loadErrorText = std::move(message);
}

void PreviewView::OnTick(float)
{
	MoveCommentBox();
	controller->Update();
	if (loadError)
	{
		// Cleared before the dialog, so that a tick arriving while it is up would not show the
		// error again.
		loadError = false;
		ErrorMessage::Blocking("Error loading save", loadErrorText);
		controller->Exit();
	}
}

void PreviewView::OnTryExit(int)
{
	controller->Exit();
}

void PreviewView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	// A held key counts once, so keeping Return down does not repeat the open.
	if (repeat || (key != RETURN_KEY && key != KEYPAD_ENTER_KEY))
	{
		return;
	}
	// Return belongs to the comment being typed while its box has the focus.
	if (addCommentBox && IsFocused(addCommentBox))
	{
		return;
	}
	openButton->DoAction();
}

void PreviewView::OnMouseWheel(int, int, int delta)
{
	// Turning the page needs both the direction and the matching end of the panel: limit 1 goes
	// with the next page, -1 with the previous one. Anywhere else the wheel leaves the page as it
	// is.
	if (delta < 0 && commentsPanel->GetScrollLimit() == 1)
	{
		TurnPageForward();
	}
	if (delta > 0 && commentsPanel->GetScrollLimit() == -1)
	{
		TurnPageBack();
	}
}

// Only over the comments panel's scroll bar, or right of it.
void PreviewView::OnMouseUp(int x, int, int)
{
	// x is compared with the window's position added in. The edge lies 307 + 208 - 5 = 510 pixels
	// from the window's left side.
	if (x < position.X + commentsPanel->position.X + commentsPanel->size.X - 5)
	{
		return;
	}
	if (commentsPanel->GetScrollLimit() == 1)
	{
		TurnPageForward();
	}
	// If the turn above changed the limit, the new page is still loading and PrevCommentPage
	// refuses, so one click cannot turn twice.
	if (commentsPanel->GetScrollLimit() == -1)
	{
		TurnPageBack();
	}
}

void PreviewView::TurnPageForward()
{
	controller->NextCommentPage();
}

void PreviewView::TurnPageBack()
{
	// The flag is set only when an earlier page was really requested; a refused turn on page 1
	// must not move the current list.
	if (controller->PrevCommentPage())
	{
		scrollToEnd = true;
	}
}
