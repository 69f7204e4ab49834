// The element search window: its layout, the result grid, choosing a tool by the modifier rules, the keys, and
// the tip that fades in below the window.
#include "gui/elementsearch/ElementSearchActivity.h"

#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "gui/elementsearch/ToolSearch.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/GameController.h"
#include "gui/game/Tool.h"
#include "gui/game/ToolButton.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

#include <algorithm>

namespace
{
constexpr int WINDOW_WIDTH = 236;
constexpr int WINDOW_HEIGHT = 302;
constexpr int BUTTON_WIDTH = 30;
constexpr int BUTTON_HEIGHT = 18;
constexpr int COLUMN_STEP = 31;
constexpr int ROW_STEP = 19;
constexpr int ICON_WIDTH = 26;
constexpr int ICON_HEIGHT = 14;
// Slots 0 to 2 are the ones a result button can choose and show as selected; this one is reached
// only through the modifier rule in SetActiveTool.
constexpr int REPLACE_SLOT = 3;
// From here on the tip is drawn opaque.
constexpr int OPAQUE_PRESENCE = 52;
// The level still rises when it is exactly at this limit, so steps of 2 carry it from 0 up to 120.
constexpr int FADE_IN_LIMIT = 119;
constexpr int RETURN_KEY = 13;
constexpr int ESCAPE_KEY = 27;
constexpr int KEYPAD_ENTER_KEY = 0x40000058;
constexpr int LEFT_CTRL_KEY = 0x400000E0;
constexpr int LEFT_SHIFT_KEY = 0x400000E1;
constexpr int LEFT_ALT_KEY = 0x400000E2;
constexpr int RIGHT_CTRL_KEY = 0x400000E4;
constexpr int RIGHT_SHIFT_KEY = 0x400000E5;
constexpr int RIGHT_ALT_KEY = 0x400000E6;
const ui::Colour TITLE_COLOUR(140, 140, 255, 255);
}

// The search box has to exist before the first search, which takes the grid's position from it.
// The closing first search uses an empty query, which matches each tool by name and so fills the
// grid before anything is typed.
ElementSearchActivity::ElementSearchActivity(GameController *controller, std::vector<Tool *> tools)
	: WindowActivity(ui::Point(-1, -1), ui::Point(WINDOW_WIDTH, WINDOW_HEIGHT)), controller(controller),
	  tools(std::move(tools))
{
	auto *title = new ui::Label(ui::Point(4, 5), ui::Point(WINDOW_WIDTH - 8, 15), "Element Search");
	title->style.horizontalAlign = 0;
	title->textColour = TITLE_COLOUR;
	searchField = new ui::Textbox(ui::Point(8, 23), ui::Point(WINDOW_WIDTH - 16, 17), String(), String());
	searchField->style.horizontalAlign = 0;
	searchField->SetActionCallback([this] { searchTools(searchField->GetText()); });
	auto *close =
		new ui::Button(ui::Point(0, WINDOW_HEIGHT - 15), ui::Point(WINDOW_WIDTH / 2 + 1, 15), "Close", String());
	// The button only raises a flag and OnTick does the closing, so the window is not taken down
	// from inside the action of one of its own buttons.
	close->SetActionCallback({ [this] { exitRequested = true; }, {}, {} });
	auto *okay = new ui::Button(ui::Point(WINDOW_WIDTH / 2, WINDOW_HEIGHT - 15), ui::Point(WINDOW_WIDTH / 2, 15), "OK",
		String());
	okay->SetActionCallback({ [this] { ChooseFirstResult(); }, {}, {} });
	AddComponent(title);
	AddComponent(searchField);
	AddComponent(okay);
	AddComponent(close);
	Show();
	SetFocusedComponent(searchField);
	searchTools(String());
}

// The old buttons are taken out of the window before they are deleted, so that it keeps no pointer
// to them. firstResult is reset as well; otherwise OK or Enter could choose a tool from the
// previous query when the new one finds nothing.
void ElementSearchActivity::searchTools(String query)
{
	firstResult = nullptr;
	for (ToolButton *button : toolButtons)
	{
		RemoveComponent(button);
		delete button;
	}
	toolButtons.clear();
	int x0 = searchField->position.X + 2;
	int y0 = searchField->position.Y + searchField->size.Y + 10;
	int column = 0;
	int row = 0;
	for (const ToolMatch &match : RankTools(tools, controller->GetMenuList(), query))
	{
		Tool *tool = tools[size_t(match.toolIndex)];
		// The matches come sorted best first, so the first one placed is what OK and Enter choose.
		if (!firstResult)
		{
			firstResult = tool;
		}
		AddResultButton(tool, ui::Point(x0 + column, y0 + row));
		// The box is 220 wide, so the column moves on while it is below 160. That gives seven
		// buttons to a row, at 0, 31 and so on up to 186, the last ending at 216.
		if (column + 60 < searchField->size.X)
		{
			column += COLUMN_STEP;
		}
		else
		{
			row += ROW_STEP;
			column = 0;
		}
		// The grid starts at y 50 and has to end above 279, where the drawn frame ends. Row offset
		// 209 still fits, as 50 + 209 + 17 = 276, but 228 does not, so at most 12 rows or 84 tools
		// are shown and the other matches are dropped.
		if (y0 + row + 17 >= WINDOW_HEIGHT - 23)
		{
			break;
		}
	}
}

void ElementSearchActivity::AddResultButton(Tool *tool, ui::Point position)
{
	std::unique_ptr<PixelBuffer> icon = tool->GetTexture(ICON_WIDTH, ICON_HEIGHT);
	// The name is the button's text only when the tool has no icon.
	auto *button = new ToolButton(position, ui::Point(BUTTON_WIDTH, BUTTON_HEIGHT), icon ? String() : tool->GetName(),
		tool->GetIdentifier(), tool->GetDescription());
	button->tool = tool;
	if (icon)
	{
		button->style.SetTexture(icon.get());
	}
	button->style.backgroundNormal = ui::Colour(uint8_t(tool->colRed), uint8_t(tool->colGreen), uint8_t(tool->colBlue));
	// The button's selection state tells which mouse slot was meant; a state outside 0 to 2 is
	// ignored and leaves the window open.
	button->SetActionCallback({ [this, button, tool] {
								   int state = button->GetSelectionState();
								   if (state >= 0 && state <= 2)
								   {
									   SetActiveTool(state, tool);
								   }
							   },
		{}, {} });
	// A tool held in several slots is marked with the lowest of them.
	for (int slot = 0; slot <= 2; slot++)
	{
		if (controller->GetActiveTool(slot) == tool)
		{
			button->SetSelectionState(slot);
			break;
		}
	}
	toolButtons.push_back(button);
	AddComponent(button);
}

// Ctrl with Shift adds a favourite and leaves the slots alone. Ctrl with Alt fills the replace
// slot, but only for identifiers containing DEFAULT_PT_; other tools fall through to the ordinary
// slot, as does holding all three keys. Each path ends by asking to close.
void ElementSearchActivity::SetActiveTool(int selectionState, Tool *tool)
{
	if (ctrlPressed && shiftPressed && !altPressed)
	{
		FavoriteList::Instance().AddFavorite(tool->GetIdentifier());
		controller->RebuildFavoritesMenu();
	}
	else if (ctrlPressed && altPressed && !shiftPressed &&
			 tool->GetIdentifier().find("DEFAULT_PT_") != ByteString::npos)
	{
		controller->SetActiveTool(REPLACE_SLOT, tool);
	}
	else
	{
		controller->SetActiveTool(selectionState, tool);
	}
	exitRequested = true;
}

// Unlike Enter, this goes through the modifier rule, and without a result it does nothing, so the
// window stays open.
void ElementSearchActivity::ChooseFirstResult()
{
	if (firstResult)
	{
		SetActiveTool(0, firstResult);
	}
}

// Enter skips the modifier rule and closes even without a result.
void ElementSearchActivity::ChooseWithoutModifiers()
{
	// This calls the controller directly, not this class's SetActiveTool, which would look at the
	// held keys.
	if (firstResult)
	{
		controller->SetActiveTool(0, firstResult);
	}
	exitRequested = true;
}

// One call pays for one tick of fading in, because OnTick clears the flag. The tip therefore has
// to be reported again and again to stay up, and starts to fade once the calls stop.
void ElementSearchActivity::ToolTip(ui::Point, const String &text)
{
	toolTip = text;
	isToolTipFadingIn = true;
}

void ElementSearchActivity::OnTick(float timeStep)
{
	if (exitRequested)
	{
		Exit();
		exitRequested = false;
	}
	// Returning here keeps the level from falling in the same tick in which it was raised.
	if (isToolTipFadingIn)
	{
		isToolTipFadingIn = false;
		if (toolTipPresence <= FADE_IN_LIMIT)
		{
			// The minimum steps, 2 up and 1 down, keep the fade moving when a short tick truncates
			// to 0. A timeStep of 0.4 gives 2 up or 1 down, and one of 3 gives 6 or 3.
			toolTipPresence += std::max(2, int(2 * timeStep));
		}
		return;
	}
	if (toolTipPresence > 0)
	{
		toolTipPresence = std::max(0, toolTipPresence - std::max(1, int(timeStep)));
	}
}

void ElementSearchActivity::OnDraw()
{
	Canvas *canvas = GetCanvas();
	canvas->ClearRect(position.X - 2, position.Y - 2, size.X + 3, size.Y + 3);
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
	int boxBottom = searchField->position.Y + searchField->size.Y;
	// This frames the result grid: it starts 8 pixels below the search box, at y 48, and is 302 -
	// 40 - 31 = 231 high. It therefore ends at 279, the limit searchTools uses for its rows.
	canvas->DrawRect(position.X + searchField->position.X, position.Y + boxBottom + 8, searchField->size.X,
		size.Y - boxBottom - 31, 255, 255, 255, 180);
	if (toolTipPresence && !toolTip.empty())
	{
		// Level 20 gives an alpha of 100 and level 51 gives 255. Higher levels are held at 255, so
		// the tip stays opaque for a while after fading out begins.
		int alpha = toolTipPresence < OPAQUE_PRESENCE ? 5 * toolTipPresence : 255;
		canvas->DrawText(10, size.Y + 70, toolTip, 255, 255, 255, alpha);
	}
}

// The modifier keys are remembered in flags because the choice is often made by a mouse click,
// whose button action receives no key state. Repeats are skipped, so a held Enter acts once.
void ElementSearchActivity::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	if (repeat)
	{
		return;
	}
	switch (key)
	{
	case RETURN_KEY:
	case KEYPAD_ENTER_KEY:
		ChooseWithoutModifiers();
		break;
	case ESCAPE_KEY:
		exitRequested = true;
		break;
	case LEFT_CTRL_KEY:
	case RIGHT_CTRL_KEY:
		ctrlPressed = true;
		break;
	case LEFT_SHIFT_KEY:
	case RIGHT_SHIFT_KEY:
		shiftPressed = true;
		break;
	case LEFT_ALT_KEY:
	case RIGHT_ALT_KEY:
		altPressed = true;
		break;
	default:
		break;
	}
}

// Each flag set in OnKeyPress is cleared here, so that a later choice does not follow a modifier
// already let go.
void ElementSearchActivity::OnKeyRelease(int key, int, bool repeat, bool, bool, bool)
{
	if (repeat)
	{
		return;
	}
	switch (key)
	{
	case LEFT_CTRL_KEY:
	case RIGHT_CTRL_KEY:
		ctrlPressed = false;
		break;
	case LEFT_SHIFT_KEY:
	case RIGHT_SHIFT_KEY:
		shiftPressed = false;
		break;
	case LEFT_ALT_KEY:
	case RIGHT_ALT_KEY:
		altPressed = false;
		break;
	default:
		break;
	}
}
