/*
 * Shows the save's tags as rows, with an input for new ones. A click or Enter goes through the
 * controller to the model, whose notification rebuilds all rows before the call returns. The
 * rebuild can therefore run inside the action of a button it takes down, so old rows are set aside
 * and deleted at the next rebuild or with the window. Refusals arrive as exceptions and end in an
 * error message.
 */
#include "gui/tags/TagsView.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "graphics/Canvas.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/tags/TagsController.h"
#include "gui/tags/TagsModel.h"
#include "gui/tags/TagsModelException.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

namespace
{
constexpr int WIDTH = 195;
constexpr int HEIGHT = 250;
constexpr int LEFT = 0;
constexpr int CENTRE = 1;
constexpr int TOP = 0;
constexpr int MIDDLE = 1;
constexpr int RETURN = 13;
constexpr int KEYPAD_ENTER = 0x40000058;
constexpr int FIRST_ROW = 35;
constexpr int ROW_HEIGHT = 16;
constexpr size_t SHORTEST_TAG = 4;

void AlignLeft(ui::Component *component, const String &text)
{
	component->style.horizontalAlign = LEFT;
	component->style.verticalAlign = MIDDLE;
	// The text is laid out again because the alignment has just changed.
	component->LayoutText(text);
}

// Signed out, nobody matches the save's author, not even a save without one.
bool MayDelete(const User &user, const SaveInfo &save)
{
	if (!user.UserID)
	{
		return false;
	}
	// The author may delete tags from their own save, administrators and moderators from any save.
	return user.Username == save.GetUserName() || user.UserElevation == User::ElevationAdmin ||
		user.UserElevation == User::ElevationModerator;
}
}

TagsView::TagsView() : ui::Window(ui::Point(-1, -1), ui::Point(WIDTH, HEIGHT))
{
	closeButton = new ui::Button(ui::Point(0, HEIGHT - 16), ui::Point(WIDTH, 16), "Close", "");
	AlignLeft(closeButton, "Close");
	closeButton->SetActionCallback({ [this] { controller->Exit(); }, nullptr, nullptr });
	AddComponent(closeButton);
	escapeButton = closeButton;

	tagInput = new ui::Textbox(ui::Point(8, HEIGHT - 40), ui::Point(WIDTH - 60, 16), "", "[new tag]");
	tagInput->style.icon = IconTag;
	AlignLeft(tagInput, "");
	AddComponent(tagInput);

	// The input ends at 143, so the button starts at 147 and ends at 187, leaving the same 8
	// pixels at the right as the input has at the left.
	addButton = new ui::Button(ui::Point(tagInput->position.X + tagInput->size.X + 4, HEIGHT - 40),
		ui::Point(40, 16), "Add", "");
	addButton->style.icon = IconAdd;
	AlignLeft(addButton, "Add");
	addButton->enabled = Client::Instance().GetSignedInUser().UserID != 0;
	addButton->SetActionCallback({ [this] { AddTag(); }, nullptr, nullptr });
	AddComponent(addButton);

	const String titleText = String::Build("Manage tags:    \bgTags are only to \nbe used to improve search results");
	title = new ui::Label(ui::Point(5, 5), ui::Point(185, 28), titleText);
	title->style.horizontalAlign = LEFT;
	title->style.verticalAlign = TOP;
	title->SetMultiline(true);
	AddComponent(title);
}

TagsView::~TagsView()
{
	// Retired rows are no longer components of the window, so nothing else would delete them. The
	// rows still in tags are left to the window.
	for (ui::Component *row : retiredTags)
	{
		delete row;
	}
}

void TagsView::NotifyTagsChanged(TagsModel *sender)
{
	// These rows were taken down by an earlier notification, so none of them is the button whose
	// action may be running now.
	for (ui::Component *row : retiredTags)
	{
		delete row;
	}
	retiredTags.clear();
	for (ui::Component *row : tags)
	{
		RemoveComponent(row);
		// Not deleted yet: this may be the very button that was clicked, and its action still has
		// to return.
		retiredTags.push_back(row);
	}
	tags.clear();
	SaveInfo *save = sender->GetSave();
	// This is the case when the view is added as an observer before the model has its save.
	if (!save)
	{
		return;
	}
	User user = Client::Instance().GetSignedInUser();
	bool deletable = MayDelete(user, *save);
	int y = FIRST_ROW;
	for (const ByteString &tag : save->GetTags())
	{
		String text = tag.DecodeUtf8(true);
		auto *label = new ui::Label(ui::Point(35, y), ui::Point(120, 16), text);
		AlignLeft(label, text);
		tags.push_back(label);
		AddComponent(label);
		if (deletable)
		{
			auto *remove = new ui::Button(ui::Point(15, y + 2), ui::Point(11, 12), "", "");
			remove->style.icon = IconDelete;
			remove->style.horizontalAlign = CENTRE;
			remove->style.verticalAlign = MIDDLE;
			remove->style.border = ui::Border{ 0, 0, 0, 0 };
			remove->style.margin.Top += 2;
			remove->LayoutText("");
			// Captures a copy of the tag, because the save's list is replaced while this action is
			// still running.
			remove->SetActionCallback({ [this, tag] { RemoveTag(tag); }, nullptr, nullptr });
			// Label and button go into the same list, so the next rebuild retires both.
			tags.push_back(remove);
			AddComponent(remove);
		}
		y += ROW_HEIGHT;
	}
}

void TagsView::AddTag()
{
	String text = tagInput->GetText();
	// Checked before any request is sent: three characters are refused here, four go to the
	// service.
	if (text.size() < SHORTEST_TAG)
	{
		new ErrorMessage("Tag not long enough", "Must be at least 4 letters", {});
		return;
	}
	try
	{
		controller->AddTag(text.EncodeUtf8());
	}
	catch (const TagsModelException &exception)
	{
		new ErrorMessage("Could not add tag", ByteString(exception.what()).DecodeUtf8(true), {});
		return;
	}
	// Reached only after success; a refused tag stays in the box to be corrected.
	tagInput->SetText("");
}

void TagsView::RemoveTag(const ByteString &tag)
{
	try
	{
		controller->RemoveTag(tag);
	}
	catch (const TagsModelException &exception)
	{
		new ErrorMessage("Could not remove tag", ByteString(exception.what()).DecodeUtf8(true), {});
	}
}

void TagsView::OnDraw()
{
	Canvas *canvas = GetCanvas();
	// Clears what lies behind the window, starting two pixels outside the frame. It has to come
	// before DrawRect, or it would wipe the frame.
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 3, size.Y + 3);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
}

void TagsView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	// Ignoring repeats keeps a held Enter key from sending several requests, and the focus test
	// limits the key to the tag box.
	if ((key == RETURN || key == KEYPAD_ENTER) && !repeat && IsFocused(tagInput))
	{
		AddTag();
	}
}
