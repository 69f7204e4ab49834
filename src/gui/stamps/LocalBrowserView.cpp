// The stamp browser's window: its bottom row, the grid of tiles, the page controls, the selection marks and the
// delayed jump to a typed page.
#include "gui/stamps/LocalBrowserView.h"

#include "client/SaveFile.h"
#include "graphics/Canvas.h"
#include "gui/stamps/LocalBrowserController.h"
#include "gui/stamps/LocalBrowserModel.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/FrontEnd.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/SaveButton.h"
#include "gui/toolkit/Textbox.h"

#include <algorithm>

namespace
{
constexpr int WINDOW_WIDTH = 629;
constexpr int WINDOW_HEIGHT = 424;
// The row ends at 422, two pixels above the window's bottom edge.
constexpr int ROW_Y = 406;
constexpr int ROW_HEIGHT = 16;
constexpr int GRID_COLUMNS = 5;
constexpr int GRID_ROWS = 4;
constexpr int GRID_TOP = 52;
constexpr uint32_t PAGE_CHANGE_DELAY = 600;
constexpr int ESCAPE_KEY = 27;
constexpr int CTRL_KEY = 0x400000E0;
// Clearing this bit of right Ctrl's key code gives left Ctrl's.
constexpr int RIGHT_SIDE_BIT = 4;
constexpr int LEFT = 0;
constexpr int RIGHT = 2;

bool IsCtrl(int key)
{
	return (key & ~RIGHT_SIDE_BIT) == CTRL_KEY;
}

// The whole text as one number, when it is one.
bool WholeNumber(const String &text, long long &number)
{
	return !text.empty() && text.SplitNumber(number).posBefore == text.size();
}
}

// Builds the fixed controls; tiles come with the first notification. The actions read controller
// when they run, not when they are set, so AttachController may follow construction but must
// precede the first click or tick.
LocalBrowserView::LocalBrowserView() : ui::Window(ui::Point(0, 0), ui::Point(WINDOW_WIDTH, WINDOW_HEIGHT))
{
	nextButton = new ui::Button(ui::Point(577, ROW_Y), ui::Point(50, ROW_HEIGHT), String("Next ") + String(1, U'\uE015'),
		String());
	nextButton->style.horizontalAlign = RIGHT;
	nextButton->SetActionCallback({ [this] { controller->SetPageRelative(1); }, {}, {} });
	previousButton = new ui::Button(ui::Point(2, ROW_Y), ui::Point(50, ROW_HEIGHT), String(1, U'\uE016') + " Prev",
		String());
	previousButton->style.horizontalAlign = LEFT;
	previousButton->SetActionCallback({ [this] { controller->SetPageRelative(-1); }, {}, {} });
	rescanButton = new ui::Button(ui::Point(507, ROW_Y), ui::Point(60, ROW_HEIGHT), "Rescan", String());
	rescanButton->SetActionCallback({ [this] { controller->RescanStamps(); }, {}, {} });
	pageLabel = new ui::Label(ui::Point(0, ROW_Y), ui::Point(30, ROW_HEIGHT), "Page");
	pageLabel->style.horizontalAlign = RIGHT;
	pageCountLabel = new ui::Label(ui::Point(320, ROW_Y), ui::Point(50, ROW_HEIGHT), String());
	pageCountLabel->style.horizontalAlign = LEFT;
	pageTextbox = new ui::Textbox(ui::Point(283, ROW_Y), ui::Point(41, ROW_HEIGHT), String(), String());
	pageTextbox->SetInputType(ui::Textbox::Numeric);
	pageTextbox->SetActionCallback([this] { textChanged(); });
	// Lies over the place of the page box and its labels, so NotifySelectedChanged shows either
	// this button or those controls.
	removeSelected = new ui::Button(ui::Point(264, ROW_Y), ui::Point(100, ROW_HEIGHT), "Delete", String());
	removeSelected->visible = false;
	removeSelected->SetActionCallback({ [this] { controller->RemoveSelected(); }, {}, {} });
	AddComponent(nextButton);
	AddComponent(previousButton);
	AddComponent(rescanButton);
	AddComponent(pageLabel);
	AddComponent(pageCountLabel);
	AddComponent(pageTextbox);
	AddComponent(removeSelected);
}

void LocalBrowserView::AttachController(LocalBrowserController *newController)
{
	controller = newController;
}

// New tiles start unselected; the next selection change marks them.
void LocalBrowserView::NotifySavesListChanged(LocalBrowserModel *model)
{
	std::vector<SaveFile *> records = model->GetSavesList();
	// Deleting a tile also ends its stamp record, so the old pointers must not be used after this
	// loop. The model calls this once with an empty list before loading and again with the new
	// records.
	for (ui::SaveButton *button : stampButtons)
	{
		RemoveComponent(button);
		delete button;
	}
	stampButtons.clear();
	int columnWidth = WINDOW_WIDTH / GRID_COLUMNS;
	// The 68 pixels taken off cover the space above the grid and the bottom row. Rows are 89 high
	// and columns 125 wide, so tile 7 (column 2, row 1) sits at 252, 141 and measures 121 by 85.
	// The last row ends at 404, just above the controls at 406.
	int rowHeight = (WINDOW_HEIGHT - 68) / GRID_ROWS;
	// The grid's 20 places match the model's STAMPS_PER_PAGE; changing one without the other would
	// leave records without a tile or places empty.
	size_t shown = std::min(records.size(), size_t(GRID_COLUMNS * GRID_ROWS));
	for (size_t index = 0; index < shown; index++)
	{
		SaveFile *record = records[index];
		int column = int(index) % GRID_COLUMNS;
		int row = int(index) / GRID_COLUMNS;
		auto *tile = new ui::SaveButton(ui::Point(column * columnWidth + 2, row * rowHeight + GRID_TOP),
			ui::Point(columnWidth - 4, rowHeight - 4), record);
		tile->SetSelectable(true);
		// The first action chooses the stamp, the last reports a change of the selection mark.
		// Both hold the raw record, which is valid as long as the tile that owns it.
		tile->SetActionCallback({ [this, record] { controller->OpenSave(record); }, {}, {},
			[this, record, tile] {
				controller->Selected(record->GetDisplayName().EncodeUtf8(), tile->GetSelected());
			} });
		stampButtons.push_back(tile);
		AddComponent(tile);
	}
}

void LocalBrowserView::NotifyPageChanged(LocalBrowserModel *model)
{
	pageCount = model->GetPageCount();
	// True while a page is loading as well as for a page without stamps, so the page box
	// disappears until there is something to show.
	if (model->GetSavesList().empty())
	{
		ShowPageControls(false);
	}
	else
	{
		String countText = String::Build("of ", pageCount);
		pageCountLabel->SetText(countText);
		// The box grows to the left with the count text, while its right edge stays at 321, next
		// to the count at 320. For a text 30 pixels wide the label starts at 264 and ends at 294,
		// and the box starts at 295 and is 26 wide.
		int width = Canvas::TextWidth(countText);
		pageLabel->position.X = 294 - width;
		pageTextbox->position.X = 325 - width;
		pageTextbox->size.X = width - 4;
		ShowPageControls(true);
		pageTextbox->SetText(String::Build(model->GetPageNum()));
	}
	// The arrows depend on the page number alone, so they remain usable on an empty page, where
	// the page box is hidden.
	previousButton->visible = model->GetPageNum() != 1;
	nextButton->visible = model->GetPageNum() != pageCount;
}

void LocalBrowserView::NotifySelectedChanged(LocalBrowserModel *model)
{
	std::vector<ByteString> selected = model->GetSelected();
	for (ui::SaveButton *tile : stampButtons)
	{
		// Must build the name exactly as the tile's selection action does, or the marks would no
		// longer match the model's list. A tile without a record gets an empty name.
		ByteString name = tile->GetSaveFile() ? tile->GetSaveFile()->GetDisplayName().EncodeUtf8() : ByteString();
		tile->SetSelected(std::find(selected.begin(), selected.end(), name) != selected.end());
	}
	if (!selected.empty())
	{
		removeSelected->visible = true;
		ShowPageControls(false);
		return;
	}
	// Only a selection that has just ended brings the page controls back. Without this test,
	// clearing an already empty selection would show them on an empty page, where
	// NotifyPageChanged had hidden them.
	if (removeSelected->visible)
	{
		removeSelected->visible = false;
		ShowPageControls(true);
	}
}

void LocalBrowserView::ShowPageControls(bool shown)
{
	pageTextbox->visible = shown;
	pageCountLabel->visible = shown;
	pageLabel->visible = shown;
}

// A typed page is brought into range at once and taken 600 ms after the last edit.
void LocalBrowserView::textChanged()
{
	long long number = 0;
	if (WholeNumber(pageTextbox->GetText(), number))
	{
		// With 7 pages, a typed 12 turns into 7 at once. A 0 is left in the box and is ignored
		// later by SetPage.
		if (number < 0)
		{
			pageTextbox->SetText("1");
		}
		else if (number > pageCount)
		{
			pageTextbox->SetText(String::Build(pageCount));
		}
	}
	// Each edit restarts the wait. Typing 1 and then 2 after 400 ms leads to a single jump to page
	// 12, once 1000 ms have passed since the first digit.
	pageChangePending = true;
	pageChangeDeadline = ui::GetTicks() + PAGE_CHANGE_DELAY;
}

void LocalBrowserView::OnTick(float)
{
	// Comes first and on every tick, since this is where a stamp chosen in a tile's action closes
	// the browser.
	controller->Update();
	if (!pageChangePending || ui::GetTicks() <= pageChangeDeadline)
	{
		return;
	}
	// Reset before the jump, so one edit causes one page change at most.
	pageChangePending = false;
	long long number = 0;
	if (!WholeNumber(pageTextbox->GetText(), number))
	{
		// Page 0 does not exist, so SetPage drops it and the current page stays. The clamp below
		// also keeps a very long number within int for the conversion.
		number = 0;
	}
	// Beyond the page count the page is ignored all the same.
	controller->SetPage(int(std::clamp(number, 0LL, (long long)pageCount + 1)));
}

void LocalBrowserView::OnMouseWheel(int, int, int delta)
{
	if (delta != 0)
	{
		// A positive delta goes back towards page 1. Larger deltas skip several pages, and the
		// controller stops them at the ends.
		controller->SetPageRelative(-delta);
	}
}

void LocalBrowserView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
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
		// Holding Ctrl while choosing a stamp keeps it from being marked for the front of the
		// list; releasing the key restores the default.
		controller->SetMoveToFront(false);
	}
}

void LocalBrowserView::OnKeyRelease(int key, int, bool repeat, bool, bool, bool)
{
	if (!repeat && IsCtrl(key))
	{
		controller->SetMoveToFront(true);
	}
}
