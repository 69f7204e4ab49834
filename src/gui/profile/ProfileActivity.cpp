/*
 * Fetches a user's profile, lays it out in a scrolling panel and, when it belongs to the signed-in
 * user, sends edits back. The constructor starts the fetch and shows a window holding only its
 * buttons; OnTick polls both requests, and the fetch's answer builds the rest through setUserInfo.
 * Save copies the edited texts into info and starts the second request. Either failure only
 * records a message, which the next OnTick shows before closing the window.
 */
#include "gui/profile/ProfileActivity.h"

#include "client/Client.h"
#include "client/ClientSettings.h"
#include "common/Platform.h"
#include "graphics/Canvas.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/toolkit/AvatarButton.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"

namespace
{
constexpr int WIDTH = 236;
constexpr int HEIGHT = 300;
constexpr int BUTTON_HEIGHT = 15;
constexpr int LEFT = 0;
constexpr int TOP = 0;
constexpr int BIOGRAPHY_TOP = 160;
constexpr int BIOGRAPHY_LIMIT = 20000;
// A height of -1 leaves the widget to fit its text; its size.Y is read after layout.
constexpr int FITTED = -1;
const ui::Colour CAPTION_COLOUR(180, 180, 180, 255);

String NotProvided()
{
	return String::Build("\bgNot Provided");
}

ui::Label *AddLabel(ui::ScrollPanel *panel, ui::Point position, ui::Point size, const String &text)
{
	auto *label = new ui::Label(position, size, text);
	label->style.horizontalAlign = LEFT;
	label->LayoutText(text);
	panel->AddChild(label);
	return label;
}

void AddCaption(ui::ScrollPanel *panel, ui::Point position, ui::Point size, const String &text)
{
	AddLabel(panel, position, size, text)->textColour = CAPTION_COLOUR;
}
}

ProfileActivity::ProfileActivity(ByteString userName)
	: WindowActivity(ui::Point(-1, -1), ui::Point(WIDTH, HEIGHT))
{
	User user = Client::Instance().GetSignedInUser();
	// Decides the whole layout: text boxes and a Save button for one's own profile, plain labels
	// otherwise. The UserID test keeps a user with a zero ID from matching by name.
	editable = user.UserID && user.Username == userName;
	if (editable)
	{
		saveButton = new ui::Button(ui::Point(WIDTH / 2, HEIGHT - BUTTON_HEIGHT), ui::Point(WIDTH / 2, BUTTON_HEIGHT),
			"Save", "");
		saveButton->SetActionCallback({ [this] { Save(); }, nullptr, nullptr });
		AddComponent(saveButton);
	}
	// Beside Save, this button is 119 wide while Save starts at 118, so their borders overlap by
	// one pixel. Alone it spans the window.
	auto *closeButton = new ui::Button(ui::Point(0, HEIGHT - BUTTON_HEIGHT),
		ui::Point(editable ? WIDTH / 2 + 1 : WIDTH, BUTTON_HEIGHT), "Close", "");
	closeButton->SetActionCallback({ [this] { Exit(); }, nullptr, nullptr });
	AddComponent(closeButton);
	loading = true;
	// The class inherits two RequestMonitor bases with the same method names, so each call must
	// name its base to avoid being ambiguous.
	http::RequestMonitor<http::GetUserInfoRequest>::RequestSetup(userName);
	http::RequestMonitor<http::GetUserInfoRequest>::RequestStart();
	Show();
}

void ProfileActivity::Save()
{
	// The Save button exists before the profile arrives, when location and bio are still null, so
	// loading has to be tested. saving stops a second request, and editable guarantees that
	// saveButton exists.
	if (loading || saving || !editable)
	{
		return;
	}
	saveButton->enabled = false;
	saveButton->SetText("Saving...");
	saving = true;
	// Only these two fields are taken from the window; the rest of info goes back as it was
	// fetched.
	info.location = location->GetText();
	info.biography = bio->GetText();
	http::RequestMonitor<http::SaveUserInfoRequest>::RequestSetup(info);
	http::RequestMonitor<http::SaveUserInfoRequest>::RequestStart();
}

// Expects to run once per window, after a successful fetch, since each call adds a new panel and
// new widgets.
void ProfileActivity::setUserInfo(UserInfo newInfo)
{
	info = std::move(newInfo);
	// The placeholder is written into info itself, which is harmless for a profile that cannot be
	// saved. An editable one keeps its empty text, or Save would send the placeholder as the
	// user's own words.
	if (!editable && info.biography.empty())
	{
		info.biography = NotProvided();
	}
	if (!editable && info.location.empty())
	{
		info.location = NotProvided();
	}
	String website = info.website.empty() ? NotProvided() : info.website.DecodeUtf8(true);

	scrollPanel = new ui::ScrollPanel(ui::Point(1, 1), ui::Point(WIDTH - 2, HEIGHT - 16));
	AddComponent(scrollPanel);
	AddLabel(scrollPanel, ui::Point(4, 5), ui::Point(WIDTH - 131, 15), info.username.DecodeUtf8(true));
	scrollPanel->AddChild(new ui::AvatarButton(ui::Point(WIDTH - 48, 5), ui::Point(40, 40), info.username));
	if (editable)
	{
		auto *editAvatar = new ui::Button(ui::Point(WIDTH - 131, 5), ui::Point(75, 15), "Edit Avatar", "");
		editAvatar->SetActionCallback({ [] {
			Platform::OpenUri(ByteString::Build("https://", ClientSettings::Current().mainServer, "/Profile/Avatar.html"));
		}, nullptr, nullptr });
		scrollPanel->AddChild(editAvatar);
	}
	AddCaption(scrollPanel, ui::Point(4, 28), ui::Point(18, 15), "Age:");
	// An age of 0 is shown as not provided.
	AddLabel(scrollPanel, ui::Point(26, 28), ui::Point(40, 15), info.age ? String::Build(info.age) : NotProvided());
	AddCaption(scrollPanel, ui::Point(4, 45), ui::Point(45, 15), "Location:");
	if (editable)
	{
		auto *box = new ui::Textbox(ui::Point(53, 45), ui::Point(WIDTH - 61, 17), info.location, "");
		box->style.horizontalAlign = LEFT;
		box->LayoutText(info.location);
		scrollPanel->AddChild(box);
		// The text box is held through a Label pointer, so Save reads it the same way whichever
		// widget was made.
		location = box;
	}
	else
	{
		location = AddLabel(scrollPanel, ui::Point(49, 45), ui::Point(WIDTH - 59, 17), info.location);
	}
	AddCaption(scrollPanel, ui::Point(4, 64), ui::Point(38, 15), "Website:");
	AddLabel(scrollPanel, ui::Point(46, 64), ui::Point(WIDTH - 54, 15), website);
	AddCaption(scrollPanel, ui::Point(4, 81), ui::Point(35, 15), "Saves:");
	AddCaption(scrollPanel, ui::Point(12, 96), ui::Point(30, 15), "Count:");
	AddLabel(scrollPanel, ui::Point(42, 96), ui::Point(WIDTH - 16, 15), String::Build(info.saveCount));
	AddCaption(scrollPanel, ui::Point(12, 111), ui::Point(70, 15), "Average Score:");
	AddLabel(scrollPanel, ui::Point(82, 111), ui::Point(WIDTH - 16, 15), String::Build(info.averageScore));
	AddCaption(scrollPanel, ui::Point(12, 126), ui::Point(69, 15), "Highest Score:");
	AddLabel(scrollPanel, ui::Point(81, 126), ui::Point(WIDTH - 16, 15), String::Build(info.highestScore));
	AddCaption(scrollPanel, ui::Point(4, 143), ui::Point(50, 15), "Biography:");
	if (editable)
	{
		auto *box = new ui::Textbox(ui::Point(4, BIOGRAPHY_TOP), ui::Point(WIDTH - 12, FITTED), info.biography, "");
		box->SetMultiline(true);
		box->SetLimit(BIOGRAPHY_LIMIT);
		// Typing can change the biography's height, so the panel's scrollable area has to follow
		// it.
		box->SetActionCallback([this] { ResizeArea(); });
		bio = box;
	}
	else
	{
		bio = new ui::Label(ui::Point(4, BIOGRAPHY_TOP), ui::Point(WIDTH - 12, FITTED), info.biography);
		bio->SetMultiline(true);
	}
	bio->style.horizontalAlign = LEFT;
	bio->style.verticalAlign = TOP;
	bio->LayoutText(bio->GetText());
	scrollPanel->AddChild(bio);
	// Needs the height from the layout just above. A biography 120 high gives 160 + 120 + 10 =
	// 290, which is 6 more than the panel's 284 and so scrolls.
	scrollPanel->innerSize = ui::Point(WIDTH, BIOGRAPHY_TOP + bio->size.Y + 10);
}

// A panel scrolled to its bottom stays there as the biography grows.
void ProfileActivity::ResizeArea()
{
	int oldHeight = scrollPanel->innerSize.Y;
	// Must be tested before innerSize changes. With the panel 284 high, content of 400 at offset
	// 116 is at the bottom; if the content grows to 412, the new position is 128.
	bool atBottom = oldHeight - int(scrollPanel->GetOffset()) == scrollPanel->size.Y;
	scrollPanel->innerSize = ui::Point(WIDTH, bio->position.Y + bio->size.Y + 10);
	if (atBottom)
	{
		scrollPanel->SetScrollPosition(scrollPanel->innerSize.Y - scrollPanel->size.Y);
	}
}

void ProfileActivity::OnTick(float)
{
	if (doError)
	{
		ErrorMessage::Blocking("Error", doErrorMessage);
		Exit();
		// Returning here keeps the polls from running on a window that has just closed.
		return;
	}
	http::RequestMonitor<http::SaveUserInfoRequest>::RequestPoll();
	http::RequestMonitor<http::GetUserInfoRequest>::RequestPoll();
}

// A null result means the fetch failed. loading then stays true, so Save keeps refusing until the
// window closes.
void ProfileActivity::OnResponse(std::unique_ptr<UserInfo> fetched)
{
	if (!fetched)
	{
		doError = true;
		doErrorMessage = String::Build("Could not load user info: ", Client::Instance().GetLastError());
		return;
	}
	loading = false;
	setUserInfo(*fetched);
}

void ProfileActivity::OnResponse(bool saved)
{
	if (saved)
	{
		Exit();
		return;
	}
	// saving and the disabled button are not reset, because the window closes once the message has
	// been shown.
	doError = true;
	doErrorMessage = String::Build("Could not save user info: ", Client::Instance().GetLastError());
}

void ProfileActivity::OnDraw()
{
	Canvas *canvas = GetCanvas();
	// Clears a little beyond the frame: two pixels at the left and top, one at the right and
	// bottom.
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 3, size.Y + 3);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
}

void ProfileActivity::OnTryExit(int)
{
	// Every way of leaving closes the window at once, and unsaved edits are dropped.
	Exit();
}
