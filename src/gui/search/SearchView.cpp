// The save browser's window. Sections: construction, the model's notifications (saves, tags, page, sort,
// filters, selection), the user's rights, the search and page boxes, and the window's handlers.
#include "gui/search/SearchView.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "graphics/Canvas.h"
#include "gui/search/SearchController.h"
#include "gui/search/SearchModel.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/RichLabel.h"
#include "gui/toolkit/SaveButton.h"
#include "gui/toolkit/Spinner.h"
#include "gui/toolkit/Textbox.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Size of the window in pixels. The tile and tag sizes are divided out of these with integer
// division, so a change here shifts the whole grid.
constexpr int WIDTH = 629;
constexpr int HEIGHT = 424;
// The bottom row is shared: the page box and the selection buttons take turns in it, between Prev
// and Next. It ends at 422, two pixels above the window's edge.
constexpr int ROW_Y = 406;
constexpr int ROW_HEIGHT = 16;
constexpr int LEFT = 0;
constexpr int RIGHT = 2;
constexpr int ONLINE_MENU = 0;
constexpr int ESCAPE_KEY = 27;
constexpr int LEFT_CTRL = 0x400000E0;
constexpr int RIGHT_CTRL = 0x400000E4;
constexpr uint32_t PAGE_JUMP_DELAY = 600;
// Texts of this many characters or fewer wait for Return; an empty one searches.
constexpr size_t SHORTEST_TYPED_SEARCH = 3;

// The grid: five columns; four rows, or three beneath the tag block.
constexpr int GRID_COLUMNS = 5;
// Six columns by four rows hold 24 tags, as many as the model asks for. The last row ends at 61 +
// 3 * 14 + 12 = 115, just above the first tiles, which start at 121.
constexpr int TAG_COLUMNS = 6;
constexpr int TAG_ROWS = 4;
constexpr int TAG_TOP = 61;
constexpr int TAG_ROW_PITCH = 14;
constexpr int TAG_HEIGHT = 12;

const ui::Colour GREY_BORDER(170, 170, 170, 255);
const ui::Colour BLACK(0, 0, 0, 255);

bool IsCtrl(int key)
{
	return key == LEFT_CTRL || key == RIGHT_CTRL;
}

User SignedInUser()
{
	return Client::Instance().GetSignedInUser();
}

bool IsModerator(const User &user)
{
	// The id is tested first, so an elevation left in a record without a signed-in user grants
	// nothing.
	return user.UserID &&
		(user.UserElevation == User::ElevationAdmin || user.UserElevation == User::ElevationModerator);
}

// The whole text as a decimal number; false for an empty text or one with anything else in it.
bool WholeNumber(const String &text, long long &number)
{
	number = 0;
	return !text.empty() && text.SplitNumber(number).posBefore == text.size();
}

// The button belongs to the caller until it is added to a window.
ui::Button *MakeButton(ui::Point position, ui::Point size, String text, Icon icon = NoIcon)
{
	auto *button = new ui::Button(position, size, std::move(text), String());
	if (icon != NoIcon)
	{
		button->SetIcon(icon);
	}
	return button;
}

ui::Label *MakeLabel(ui::Point position, ui::Point size, String text, int horizontalAlign)
{
	auto *label = new ui::Label(position, size, std::move(text));
	label->style.horizontalAlign = horizontalAlign;
	return label;
}

// The popularity shade of a tag: 127 for none up to 255 for the most used one, 192 for all when that one has
// no uses. Counts come from the server, so the shade is clamped rather than trusted.
int TagIntensity(int count, int highestCount)
{
	if (highestCount == 0)
	{
		return 192;
	}
	// With a highest count of 100, a tag used 50 times gets 127 + 64 = 191. The product is formed
	// in 64 bits, because a large count times 128 would overflow an int.
	int64_t intensity = 127 + int64_t(count) * 128 / highestCount;
	return int(std::clamp<int64_t>(intensity, 0, 255));
}
}

// Builds the widgets and wires their callbacks to the controller. The callbacks look the
// controller up when they run, not here, so it may still be null during construction. The page
// box, arrows and selection bar wait for the model's notifications to show them.
SearchView::SearchView() : ui::Window(ui::Point(0, 0), ui::Point(WIDTH, HEIGHT))
{
	pageLabel = MakeLabel(ui::Point(0, ROW_Y), ui::Point(30, ROW_HEIGHT), "Page", RIGHT);
	pageCountLabel = MakeLabel(ui::Point(320, ROW_Y), ui::Point(50, ROW_HEIGHT), String(), LEFT);
	pageTextbox = new ui::Textbox(ui::Point(283, ROW_Y), ui::Point(41, ROW_HEIGHT), String(), String());
	pageTextbox->SetInputType(ui::Textbox::Numeric);
	pageTextbox->SetActionCallback([this] { PageTextChanged(); });

	sortButton = MakeButton(ui::Point(489, 10), ui::Point(61, 17), "Sort", IconVoteSort);
	sortButton->SetTogglable(true);
	// The click just asks for the other order. Icon, text and toggle state are then set by
	// NotifySortChanged from what the model really holds.
	sortButton->SetActionCallback({ [this] { controller->ChangeSort(); }, {}, {} });
	ownButton = MakeButton(ui::Point(559, 10), ui::Point(61, 17), "My Own", IconMyOwn);
	ownButton->SetTogglable(true);
	ownButton->SetActionCallback({ [this] { controller->ShowOwn(ownButton->GetToggleState()); }, {}, {} });

	searchField = new ui::Textbox(ui::Point(60, 10), ui::Point(391, 17), String(), "[search]");
	searchField->style.icon = IconSearch;
	searchField->style.horizontalAlign = LEFT;
	searchField->SetActionCallback([this] { SearchTextChanged(); });
	// The two small buttons are placed from the search box's right edge, 451. Clear starts at 450
	// and the favourites toggle at 466, so neighbouring borders overlap by one pixel and look like
	// one line.
	int searchRight = searchField->position.X + searchField->size.X;

	favouriteToggle = MakeButton(ui::Point(searchRight + 15, 10), ui::Point(17, 17), String(), IconFavourite);
	favouriteToggle->SetTogglable(true);
	favouriteToggle->style.margin.Left += 2;
	favouriteToggle->style.borderNormal = GREY_BORDER;
	favouriteToggle->SetActionCallback(
		{ [this] { controller->ShowFavourite(favouriteToggle->GetToggleState()); }, {}, {} });
	auto *clearButton = MakeButton(ui::Point(searchRight - 1, 10), ui::Point(17, 17), String(), IconClear);
	clearButton->style.margin.Left += 2;
	clearButton->style.margin.Top += 2;
	clearButton->style.borderNormal = GREY_BORDER;
	clearButton->SetActionCallback({ [this] { ClearSearchText(); }, {}, {} });

	nextButton = MakeButton(ui::Point(577, ROW_Y), ui::Point(50, ROW_HEIGHT), String("Next ") + String(1, U'\uE015'));
	nextButton->style.horizontalAlign = RIGHT;
	// Both arrows stay hidden until NotifyPageChanged knows the page and the page count.
	nextButton->visible = false;
	nextButton->SetActionCallback({ [this] { controller->SetPageRelative(1); }, {}, {} });
	previousButton =
		MakeButton(ui::Point(2, ROW_Y), ui::Point(50, ROW_HEIGHT), String(1, U'\uE016') + String(" Prev"));
	previousButton->style.horizontalAlign = LEFT;
	previousButton->visible = false;
	previousButton->SetActionCallback({ [this] { controller->SetPageRelative(-1); }, {}, {} });

	loadingSpinner = new ui::Spinner(ui::Point(302, 224), ui::Point(24, 24));
	auto *searchLabel = MakeLabel(ui::Point(10, 10), ui::Point(50, 16), "Search:", LEFT);

	// The four selection buttons are 100 wide with gaps of 5, from 107 to 522, which keeps them
	// clear of Prev, ending at 52, and Next, starting at 577.
	removeSelected = MakeButton(ui::Point(107, ROW_Y), ui::Point(100, ROW_HEIGHT), "Delete");
	removeSelected->SetActionCallback({ [this] { controller->RemoveSelected(); }, {}, {} });
	unpublishSelected = MakeButton(ui::Point(212, ROW_Y), ui::Point(100, ROW_HEIGHT), "Unpublish");
	// publish is read at the moment of the click. NotifySelectedChanged keeps it in step with the
	// text on the button.
	unpublishSelected->SetActionCallback({ [this] { controller->UnpublishSelected(publish); }, {}, {} });
	favouriteSelected = MakeButton(ui::Point(317, ROW_Y), ui::Point(100, ROW_HEIGHT), "Favourite");
	favouriteSelected->SetActionCallback({ [this] { controller->FavouriteSelected(); }, {}, {} });
	clearSelection = MakeButton(ui::Point(422, ROW_Y), ui::Point(100, ROW_HEIGHT), "Clear selection");
	clearSelection->SetActionCallback({ [this] { controller->ClearSelection(); }, {}, {} });
	ShowSelectionBar(false);

	// These two labels are created but not added; NotifyTagListChanged puts them on the window
	// when the tag block is shown. Until then the destructor has to free them.
	tagsLabel = new ui::Label(ui::Point(270, 44), ui::Point(89, 16), String("\bo") + String("Popular Tags:"));
	motdLabel = new ui::RichLabel(ui::Point(51, 30), ui::Point(527, 16), Client::Instance().GetMessageOfTheDay());

	for (ui::Component *component : std::initializer_list<ui::Component *>{ pageLabel, pageCountLabel, pageTextbox,
			 sortButton, ownButton, favouriteToggle, clearButton, nextButton, previousButton, searchField,
			 loadingSpinner, searchLabel, removeSelected, unpublishSelected, favouriteSelected, clearSelection })
	{
		AddComponent(component);
	}
	// Registered once the widgets exist, because a client notification reaches straight for the
	// buttons and the message label. The destructor takes the registration back first, so none
	// arrives at a half-destroyed window.
	Client::Instance().AddListener(this);
	SetFocusedComponent(searchField);
	// Comes last because it touches buttons created throughout the constructor.
	ApplyUserRights();
}

// The labels and tiles off the window are still the view's own.
SearchView::~SearchView()
{
	Client::Instance().RemoveListener(this);
	for (const SaveTile &tile : saveTiles)
	{
		// Components still on the window are left to the window, and deleting them here as well
		// would free them twice. Tiles are off it while a page loads or when a page came back
		// empty.
		if (tile.button->GetParentWindow() != this)
		{
			delete tile.button;
		}
	}
	// statusLabel is null whenever saves are showing, hence the null test.
	for (ui::Component *component : std::initializer_list<ui::Component *>{ tagsLabel, motdLabel, statusLabel })
	{
		if (component && component->GetParentWindow() != this)
		{
			delete component;
		}
	}
	// These buttons left the window when the tag list last changed, and no tick has come since to
	// delete them.
	for (ui::Button *button : retiredTagButtons)
	{
		delete button;
	}
}

// Runs both when a fetch starts, with an empty list that is not loaded, and when its result is
// taken over. The record pointers are used within this call only; the tiles get copies.
void SearchView::NotifySaveListChanged(SearchModel *sender)
{
	std::vector<SaveInfo *> saves = sender->GetSaveList();
	bool loaded = sender->GetSavesLoaded();
	bool signedIn = SignedInUser().UserID != 0;
	favouriteSelected->SetText(sender->GetShowFavourite() ? String("Unfavourite") : String("Favourite"));
	// The tiles leave the window at once but are not deleted yet. A search by author or history
	// starts in a tile's own callback and can lead back here, and deleting that tile would pull it
	// away under the running call.
	for (const SaveTile &tile : saveTiles)
	{
		if (tile.button->GetParentWindow() == this)
		{
			RemoveComponent(tile.button);
		}
	}
	nextButton->enabled = loaded;
	previousButton->enabled = loaded;
	// While loading, the toggle is disabled for everybody. Once loaded it is enabled again for a
	// signed-in user, while for anybody else it keeps the disabled state from ApplyUserRights.
	if (!loaded || signedIn)
	{
		favouriteToggle->enabled = loaded;
	}
	// The favourites view has neither an own filter nor a choice of order, so both buttons stay
	// disabled there even after loading.
	if (!loaded || favouriteToggle->GetToggleState())
	{
		ownButton->enabled = false;
		sortButton->enabled = false;
	}
	else
	{
		if (signedIn)
		{
			ownButton->enabled = true;
		}
		sortButton->enabled = true;
	}
	loadingSpinner->visible = false;
	// An empty list has three meanings, told apart here: still loading, failed with an error text,
	// or loaded without a match.
	if (saves.empty())
	{
		if (!statusLabel)
		{
			statusLabel = new ui::Label(ui::Point(214, 206), ui::Point(200, 12), String());
		}
		if (statusLabel->GetParentWindow() != this)
		{
			AddComponent(statusLabel);
		}
		if (loaded)
		{
			String error = sender->GetLastError();
			statusLabel->SetText(String("\bo") + (error.empty() ? String("No saves found") : error));
		}
		else
		{
			statusLabel->SetText("Loading...");
			loadingSpinner->visible = true;
		}
		// Leaving here keeps the detached tiles in saveTiles. They stay valid objects, so the
		// selection and user-rights code may still walk over them.
		return;
	}
	if (statusLabel)
	{
		if (statusLabel->GetParentWindow() == this)
		{
			RemoveComponent(statusLabel);
		}
		delete statusLabel;
		statusLabel = nullptr;
	}
	for (const SaveTile &tile : saveTiles)
	{
		// The new page has saves to show, so the old tiles, already off the window, can go. They
		// must be deleted before clear drops the last pointers to them.
		delete tile.button;
	}
	saveTiles.clear();
	bool withTags = sender->GetShowTags();
	// Five columns by three rows beneath the tags, or by four without them. A longer list is cut
	// off here, since the layout has no place for further tiles.
	size_t capacity = withTags ? 15 : 20;
	for (size_t index = 0; index < saves.size() && index < capacity; ++index)
	{
		AddSaveTile(saves[index], int(index), withTags, signedIn);
	}
}

// Each tile shows a copy of the record; the model keeps its own for the page.
void SearchView::AddSaveTile(SaveInfo *save, int index, bool withTags, bool signedIn)
{
	// Tiles run left to right, then down: index 7 is column 2, row 1. Columns are 629 / 5 = 125
	// wide, of which the tile takes 123.
	int column = index % GRID_COLUMNS;
	int row = index / GRID_COLUMNS;
	int columnWidth = WIDTH / GRID_COLUMNS;
	ui::Point position;
	ui::Point tileSize;
	if (withTags)
	{
		// With the tag block, top is 120 and the pitch 286 / 3 = 95, so index 7 lands at (252,
		// 216), 93 high. The last row ends at 404, just above the bottom row at 406.
		int top = (HEIGHT - 46) / 4 + 26;
		int pitch = (HEIGHT - top - 18) / 3;
		position = ui::Point(columnWidth * column + 2, top + 1 + pitch * row);
		tileSize = ui::Point(columnWidth - 2, pitch - 2);
	}
	else
	{
		// Without tags the pitch is 378 / 4 = 94, so index 7 lands at (252, 123), 92 high, and the
		// fourth row ends at 403.
		int pitch = (HEIGHT - 46) / 4;
		position = ui::Point(columnWidth * column + 2, 29 + pitch * row);
		tileSize = ui::Point(columnWidth - 2, pitch - 2);
	}
	// Id, version and author are copied out for the callbacks. The model frees its records when
	// the next fetch starts, while a tile can still be clicked or running then, so capturing save
	// itself would leave a dangling pointer.
	int saveID = save->GetID();
	int version = save->GetVersion();
	String author = save->GetUserName().DecodeUtf8(true);
	auto *tile = new ui::SaveButton(position, tileSize, new SaveInfo(*save));
	tile->AddContextMenu(ONLINE_MENU);
	// The slots, in order: open the save, search its history, search its author, and pass on a
	// change of selection. For id 42 the second searches for "history:42". The tile may capture
	// its own pointer because the callback lives no longer than the tile.
	tile->SetActionCallback({ [this, saveID, version] { controller->OpenSave(saveID, version); },
		[this, saveID] { Search(String::Build("history:", saveID)); },
		[this, author] { Search(String("user:") + author); },
		[this, saveID, tile] { controller->Selected(saveID, tile->GetSelected()); } });
	tile->SetSelectable(signedIn);
	tile->SetShowVotes(true);
	// The published state is noted beside the id so that NotifySelectedChanged can count published
	// saves without asking the model for the records.
	saveTiles.push_back(SaveTile{ tile, saveID, save->GetPublished() });
	AddComponent(tile);
}

void SearchView::NotifyTagListChanged(SearchModel *sender)
{
	std::vector<SearchModel::Tag> tags = sender->GetTagList();
	for (ui::Button *button : tagButtons)
	{
		// Clicking a tag starts a search that can lead back here from that very button's callback.
		// The old buttons are therefore just set aside, and OnTick deletes them.
		RemoveComponent(button);
		retiredTagButtons.push_back(button);
	}
	tagButtons.clear();
	// The labels stay on the window while the block stays: taking a component off makes the window ignore
	// clicks until its next tick.
	bool show = sender->GetShowTags();
	for (ui::Component *label : std::initializer_list<ui::Component *>{ tagsLabel, motdLabel })
	{
		bool shown = label->GetParentWindow() == this;
		if (shown && !show)
		{
			RemoveComponent(label);
		}
		else if (!shown && show)
		{
			AddComponent(label);
		}
	}
	if (!show)
	{
		return;
	}
	// The first tag is taken as the most used one. Should a later one have more uses,
	// TagIntensity's clamp holds it at 255.
	int highestCount = tags.empty() ? 0 : tags.front().second;
	for (size_t index = 0; index < tags.size() && index < size_t(TAG_COLUMNS * TAG_ROWS); ++index)
	{
		AddTagButton(tags[index].first, tags[index].second, highestCount, int(index));
	}
}

void SearchView::AddTagButton(const ByteString &tag, int count, int highestCount, int index)
{
	int column = index % TAG_COLUMNS;
	int row = index / TAG_COLUMNS;
	// Columns are 629 / 6 = 104 apart and the buttons 102 wide, so index 8 sits in column 2, row
	// 1, at (210, 75).
	int width = WIDTH / TAG_COLUMNS - 2;
	String text = tag.DecodeUtf8(true);
	auto *button = MakeButton(ui::Point(2 + (width + 2) * column, TAG_TOP + TAG_ROW_PITCH * row),
		ui::Point(width, TAG_HEIGHT), text);
	int intensity = TagIntensity(count, highestCount);
	button->style.textNormal = ui::Colour(intensity, intensity, intensity, 255);
	// Red and green drop to five sixths while blue stays, which tints the text blue under the
	// mouse: 192 becomes (160, 160, 192).
	button->style.textHover = ui::Colour(5 * intensity / 6, 5 * intensity / 6, intensity, 255);
	button->style.borderNormal = BLACK;
	button->style.borderHover = BLACK;
	button->style.borderPressed = BLACK;
	button->style.backgroundHover = BLACK;
	// The button searches for the decoded text it shows, not for the raw bytes of the tag.
	button->SetActionCallback({ [this, text] { Search(text); }, {}, {} });
	tagButtons.push_back(button);
	AddComponent(button);
}

void SearchView::NotifyPageChanged(SearchModel *sender)
{
	// Kept for the page box, whose handlers use it as the upper limit without asking the model.
	pageCount = sender->GetPageCount();
	if (sender->GetSaveList().empty())
	{
		ShowPageRow(false);
	}
	else
	{
		String countText = String::Build("of ", pageCount);
		pageCountLabel->SetText(countText);
		// The row is laid out around the width of "of N", so a longer page count also widens the
		// box. At a width of 40 the label ends at 284, the box runs from 285 to 321, and the count
		// starts at 320.
		int width = Canvas::TextWidth(countText);
		pageLabel->position.X = 294 - width;
		pageTextbox->position.X = 325 - width;
		pageTextbox->size.X = width - 4;
		ShowPageRow(true);
		pageTextbox->SetText(String::Build(sender->GetPageNum()));
	}
	// These follow the page number even while the list is empty, so a user on an empty later page
	// can still go back. Whether the arrows react to clicks is decided in NotifySaveListChanged.
	previousButton->visible = sender->GetPageNum() != 1;
	nextButton->visible = sender->GetPageNum() < sender->GetPageCount();
}

void SearchView::NotifySortChanged(SearchModel *sender)
{
	bool byVotes = sender->GetSort() == "best";
	// The pressed state stands for the date order.
	sortButton->SetToggleState(!byVotes);
	sortButton->SetText(byVotes ? String("By votes") : String("By date"));
	sortButton->SetIcon(byVotes ? IconVoteSort : IconDateSort);
}

void SearchView::NotifyShowOwnChanged(SearchModel *sender)
{
	ownButton->SetToggleState(sender->GetShowOwn());
	ApplyOwnerButtons(sender->GetShowOwn(), false);
}

void SearchView::NotifyShowFavouritesChanged(SearchModel *sender)
{
	favouriteToggle->SetToggleState(sender->GetShowFavourite());
	ApplyOwnerButtons(sender->GetShowOwn(), sender->GetShowFavourite());
}

// Delete and publish act on one's own saves, and on anyone's for a moderator, never on favourites.
void SearchView::ApplyOwnerButtons(bool showOwn, bool showFavourite)
{
	// This sets whether the buttons react, not whether they are seen; ShowSelectionBar decides
	// that from the selection.
	bool enabled = !showFavourite && (showOwn || IsModerator(SignedInUser()));
	removeSelected->enabled = enabled;
	unpublishSelected->enabled = enabled;
}

// Makes the tiles match the model's selection, then swaps the bottom row between the page box and
// the selection bar.
void SearchView::NotifySelectedChanged(SearchModel *sender)
{
	std::vector<int> selected = sender->GetSelected();
	int published = 0;
	for (const SaveTile &tile : saveTiles)
	{
		bool isSelected = std::find(selected.begin(), selected.end(), tile.saveID) != selected.end();
		tile.button->SetSelected(isSelected);
		published += isSelected && tile.published;
	}
	if (!selected.empty())
	{
		ShowSelectionBar(true);
		ShowPageRow(false);
		// More than half published offers Unpublish, otherwise Publish. With integer halves, 2 of
		// 3 published gives 2 > 1 and Unpublish, while 1 of 2 gives 1 > 1, which fails, and so
		// Publish. A single published save gives 1 > 0 and Unpublish.
		publish = !(published > int(selected.size()) / 2);
		unpublishSelected->SetText(publish ? String("Publish") : String("Unpublish"));
		return;
	}
	// The page box returns only in exchange for a visible bar. Without the test, every
	// notification of an empty selection would show it, even where NotifyPageChanged had just
	// hidden it.
	if (removeSelected->visible)
	{
		ShowSelectionBar(false);
		ShowPageRow(true);
	}
}

void SearchView::ShowPageRow(bool show)
{
	pageTextbox->visible = show;
	pageLabel->visible = show;
	pageCountLabel->visible = show;
}

void SearchView::ShowSelectionBar(bool show)
{
	for (ui::Button *button : { removeSelected, unpublishSelected, favouriteSelected, clearSelection })
	{
		button->visible = show;
	}
}

void SearchView::NotifyAuthUserChanged(Client *)
{
	ApplyUserRights();
}

void SearchView::NotifyMessageOfTheDay(Client *sender)
{
	// The label exists for as long as the view does, so the text can change while the tag block is
	// off the window and is there when it returns.
	motdLabel->SetText(sender->GetMessageOfTheDay());
}

// The filters are applied again for the new user before the buttons follow the user's rights.
void SearchView::ApplyUserRights()
{
	// The constructor gets here before there is a controller, and then there is no selection or
	// filter to deal with.
	if (controller)
	{
		controller->ClearSelection();
		if (ownButton->GetToggleState())
		{
			// DoAction runs the same callback as a click, so the filter reaches the model through
			// the controller.
			ownButton->DoAction();
		}
		if (favouriteToggle->GetToggleState())
		{
			favouriteToggle->DoAction();
		}
	}
	User user = SignedInUser();
	if (!user.UserID)
	{
		// Signed out, everything that needs an account is disabled and the tiles lose their
		// selection. Sorting and searching stay as they are.
		for (ui::Button *button : { ownButton, favouriteToggle, favouriteSelected, unpublishSelected, removeSelected })
		{
			button->enabled = false;
		}
		for (const SaveTile &tile : saveTiles)
		{
			tile.button->SetSelectable(false);
			tile.button->SetSelected(false);
		}
		return;
	}
	for (ui::Button *button : { ownButton, favouriteToggle, favouriteSelected })
	{
		button->enabled = true;
	}
	// A moderator may delete and publish under any owner. For other users the two buttons are left
	// alone here, as they depend on the own filter, which ApplyOwnerButtons handles.
	if (IsModerator(user))
	{
		unpublishSelected->enabled = true;
		removeSelected->enabled = true;
		for (const SaveTile &tile : saveTiles)
		{
			tile.button->SetSelectable(true);
		}
	}
}

// Shared by the tags and the tiles' history and author searches. The box is filled too, so it
// shows what was searched for and the user can edit it.
void SearchView::Search(String query)
{
	searchField->SetText(query);
	if (controller)
	{
		controller->DoSearch(std::move(query), true);
	}
}

void SearchView::SearchTextChanged()
{
	String text = searchField->GetText();
	if (text.size() > SHORTEST_TYPED_SEARCH || text.empty())
	{
		// Goes through the controller's delay, so a burst of typing ends in one search instead of
		// one per letter.
		controller->DoSearch(text, false);
	}
}

void SearchView::ClearSearchText()
{
	searchField->SetText(String());
	controller->DoSearch(String(), true);
}

void SearchView::PageTextChanged()
{
	long long page = 0;
	if (WholeNumber(pageTextbox->GetText(), page))
	{
		// With 12 pages, typing 45 turns into 12 and a negative number into 1. Text that is not a
		// number, such as an empty box, is left alone so that the user can erase and retype.
		if (page < 0)
		{
			pageTextbox->SetText("1");
		}
		else if (page > pageCount)
		{
			pageTextbox->SetText(String::Build(pageCount));
		}
	}
	pageJumpPending = true;
	// Each edit moves the deadline, so the jump waits for a pause in typing and a page number of
	// several digits is not cut short.
	pageJumpTime = ui::GetTicks() + PAGE_JUMP_DELAY;
}

void SearchView::OnTick(float)
{
	// No button callback is running during a tick, so the set-aside tag buttons can be deleted
	// now. Any that Update retires just below wait for the next tick.
	for (ui::Button *button : retiredTagButtons)
	{
		delete button;
	}
	retiredTagButtons.clear();
	// Lets the controller do its regular work, on the main thread, before the page jump is looked
	// at.
	controller->Update();
	if (!pageJumpPending || ui::GetTicks() <= pageJumpTime)
	{
		return;
	}
	// Cleared before the jump, so one edit leads to one call of SetPage.
	pageJumpPending = false;
	long long page = 0;
	// The text is checked afresh, because the page count may have changed since it was typed.
	// Whatever fails is passed on as 0. The limits also make the cast below lossless, as pageCount
	// is an int.
	if (!WholeNumber(pageTextbox->GetText(), page) || page < 0 || page > pageCount)
	{
		page = 0;
	}
	controller->SetPage(int(page));
}

void SearchView::OnTryOkay(int)
{
	// Neither the minimum length nor the delay applies here, so a text of one letter can be
	// searched this way.
	controller->DoSearch(searchField->GetText(), true);
}

void SearchView::OnMouseWheel(int, int, int delta)
{
	if (delta)
	{
		// The sign is turned round: a delta of 1 goes one page back, -2 goes two pages on.
		controller->SetPageRelative(-delta);
	}
}

void SearchView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	// A held key sends repeats; dropping them makes one press of Escape ask to close once.
	if (repeat)
	{
		return;
	}
	if (key == ESCAPE_KEY)
	{
		controller->Exit();
	}
	else if (IsCtrl(key))
	{
		// Instant opening lasts while Ctrl is held; OnKeyRelease ends it.
		controller->SetInstantOpen(true);
	}
}

void SearchView::OnKeyRelease(int key, int, bool repeat, bool, bool, bool)
{
	if (!repeat && IsCtrl(key))
	{
		controller->SetInstantOpen(false);
	}
}
