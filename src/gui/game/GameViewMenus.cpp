// The menu column and the tool strip: rebuilt from the model's menus and tools, marked with the mouse slots
// that hold each tool, and slid under the mouse when the strip is wider than the field.
#include "gui/game/GameView.h"

#include "graphics/PixelBuffer.h"
#include "graphics/Renderer.h"
#include "gui/game/DecorationTool.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/Menu.h"
#include "gui/game/MenuButton.h"
#include "gui/game/Tool.h"
#include "gui/game/ToolButton.h"

#include <algorithm>

namespace
{
// Rebuilds the menu column and the tool strip whenever the model reports a change. A new menu list
// clears both sets of buttons, and a new tool list fills the strip again, marks the tools held in
// mouse slots and then places the strip. Clicks on tools go back to the controller, whose model is
// the source of the slot marks. Tool buttons are first laid out relative to one another; their
// place on screen comes from the scrolling step, which slides the whole row according to the
// mouse.
constexpr int COLUMN_X = 613;
constexpr int LOWEST_MENU_Y = 376;
constexpr int MENU_BUTTON_SIZE = 15;
constexpr int MENU_SPACING = 16;
constexpr int TOOL_STRIP_Y = 385;
const ui::Point TOOL_BUTTON_SIZE(30, 18);
constexpr int TOOL_SPACING = 31;
const ui::Point TOOL_ICON_SIZE(26, 14);
constexpr int SLOT_COUNT = 4;
constexpr int LEFT_CLICK = 0;
constexpr int RIGHT_CLICK = 1;
constexpr int REPLACE_SLOT = 3;
// The strip's geometry: a bar as wide as the field when everything fits (595² over the strip's width), the
// first button at 573 when the strip fits, and the mouse range the strip follows.
constexpr float BAR_AREA = 354025.0f;
constexpr int WIDEST_BAR = 611;
constexpr int FITTING_STRIP = 597;
constexpr int SHOWN_STRIP = 595;
constexpr int MOUSE_RANGE = 612;
constexpr int FIRST_TOOL_X = 573;
constexpr int LAST_VISIBLE_X = 609;
const String FAVORITES_HINT = " (Use ctrl+shift+click to toggle the favorite status of an element)";

template<class ButtonType>
void RemoveAll(ui::Window &window, std::vector<ButtonType *> &buttons)
{
	for (ButtonType *button : buttons)
	{
		// The window must let go of the button before it is deleted, or it would keep a dangling
		// pointer.
		window.RemoveComponent(button);
		delete button;
	}
	buttons.clear();
}

std::unique_ptr<PixelBuffer> ToolIcon(Tool *tool, bool decorationMenu)
{
	auto *decoration = dynamic_cast<DecorationTool *>(tool);
	// The same tool can have two pictures: a decoration tool gets its own icon only inside the
	// decoration menu. If no picture comes back, the button shows the tool's name.
	if (decorationMenu && decoration)
	{
		return decoration->GetIcon(tool->toolID, TOOL_ICON_SIZE.X, TOOL_ICON_SIZE.Y);
	}
	return tool->GetTexture(TOOL_ICON_SIZE.X, TOOL_ICON_SIZE.Y);
}

// Returns whether the favorites menu needs rebuilding. A left click toggles and a right click only
// removes; with any other selection nothing happens.
bool EditFavorites(const ByteString &identifier, int selection)
{
	FavoriteList &favorites = FavoriteList::Instance();
	if (selection == LEFT_CLICK)
	{
		if (favorites.IsFavorite(identifier))
		{
			favorites.RemoveFavorite(identifier);
		}
		else
		{
			favorites.AddFavorite(identifier);
		}
		return true;
	}
	if (selection == RIGHT_CLICK)
	{
		favorites.RemoveFavorite(identifier);
		return true;
	}
	return false;
}
}

void GameView::NotifyMenuListChanged(GameModel *sender)
{
	RemoveAll(*this, menuButtons);
	RemoveAll(*this, toolButtons);
	std::vector<Menu *> menus = sender->GetMenuList();
	int y = LOWEST_MENU_Y;
	// Fills the column from the bottom up, and y moves only after a button is made, so hidden
	// menus leave no gap. With menu 1 of 0 to 2 hidden, menu 2 sits at 376 and menu 0 at 360.
	for (int menu = int(menus.size()) - 1; menu >= 0; menu--)
	{
		if (!menus[menu]->GetVisible())
		{
			continue;
		}
		String tip = menus[menu]->GetDescription();
		if (menu == GameModel::MENU_FAVORITES && !FavoriteList::Instance().AnyFavorites())
		{
			tip += FAVORITES_HINT;
		}
		auto *button = new MenuButton(ui::Point(COLUMN_X, y), ui::Point(MENU_BUTTON_SIZE, MENU_BUTTON_SIZE),
			String(1, char32_t(menus[menu]->GetIcon())), tip);
		button->menuID = menu;
		button->needsClick = menu == GameModel::MENU_DECORATION;
		button->style.margin = ui::Border{ 0, 2, 3, 2 };
		button->SetText(button->GetText());
		button->SetTogglable(true);
		auto hover = [this, button] {
			// Hovering only records the wanted menu in delayedActiveMenu. It is ignored while the
			// mouse is down, so a drag across the column can't change menus.
			if (!button->needsClick && !c->GetMouseClickRequired() && !isMouseDown)
			{
				delayedActiveMenu = button->menuID;
			}
		};
		auto click = [this, button, hover] {
			if (button->needsClick || c->GetMouseClickRequired())
			{
				c->SetActiveMenu(button->menuID);
				return;
			}
			hover();
		};
		button->SetActionCallback({ click, {}, hover });
		AddComponent(button);
		menuButtons.push_back(button);
		y -= MENU_SPACING;
	}
}

void GameView::NotifyToolListChanged(GameModel *sender)
{
	int activeMenu = sender->GetActiveMenu();
	for (MenuButton *button : menuButtons)
	{
		button->SetToggleState(button->menuID == activeMenu);
	}
	RemoveAll(*this, toolButtons);
	std::vector<Tool *> tools = sender->GetToolList();
	bool decorationMenu = activeMenu == GameModel::MENU_DECORATION;
	for (int k = 0; k < int(tools.size()); k++)
	{
		Tool *tool = tools[k];
		std::unique_ptr<PixelBuffer> icon = ToolIcon(tool, decorationMenu);
		// The first tool is rightmost and later ones run to the left, 31 pixels apart. These
		// positions are provisional until UpdateToolButtonScroll shifts the row.
		auto *button = new ToolButton(ui::Point(-TOOL_SPACING * k, TOOL_STRIP_Y), TOOL_BUTTON_SIZE,
			icon ? String() : tool->GetName(), tool->GetIdentifier(), tool->GetDescription());
		button->tool = tool;
		button->style.SetTexture(icon.get());
		button->style.backgroundNormal = ui::Colour(tool->colRed, tool->colGreen, tool->colBlue, 255);
		for (int slot = 0; slot < SLOT_COUNT; slot++)
		{
			if (sender->GetActiveTool(slot) == tool)
			{
				button->SetSelectionState(slot);
				// A tool held in several slots shows the lowest one, as in
				// NotifyActiveToolsChanged.
				break;
			}
		}
		button->SetActionCallback({ [this, button] { ToolButtonAction(button); }, {}, {} });
		AddComponent(button);
		toolButtons.push_back(button);
	}
	// The decoration menu is never remembered here, so the B key can use lastMenu to leave it.
	if (!decorationMenu)
	{
		lastMenu = activeMenu;
	}
	UpdateToolButtonScroll();
}

void GameView::ToolButtonAction(ToolButton *button)
{
	Tool *tool = button->tool;
	// This combination edits favorites only and returns before the tool could be put into a slot.
	if (ctrlBehaviour && shiftBehaviour && !altBehaviour)
	{
		if (EditFavorites(tool->GetIdentifier(), button->GetSelectionState()))
		{
			c->RebuildFavoritesMenu();
		}
		return;
	}
	if (ctrlBehaviour && altBehaviour && !shiftBehaviour && tool->GetIdentifier().find("_PT_") != ByteString::npos)
	{
		button->SetSelectionState(REPLACE_SLOT);
	}
	int state = button->GetSelectionState();
	// A button without a slot reports -1, which must not reach SetActiveTool.
	if (state >= 0 && state < SLOT_COUNT)
	{
		c->SetActiveTool(state, tool);
	}
}

void GameView::UpdateToolButtonScroll()
{
	// Guards both the division by the strip's width and the reads of the first button.
	if (toolButtons.empty())
	{
		return;
	}
	int mouseX = currentMouse.X;
	int mouseY = currentMouse.Y;
	int total = int(toolButtons.size()) * (toolButtons[0]->size.X + 1);
	int barWidth = std::min(int(BAR_AREA / float(total)), WIDEST_BAR);
	int barX = 1;
	int offset = FIRST_TOOL_X;
	// A strip that is too wide moves against the mouse. Thirty tools make 930 pixels and a bar of
	// 380; with the mouse at 0 the first button goes to 908 and the last to 9, and at 612 the
	// first returns to 571.
	if (total > FITTING_STRIP)
	{
		int m = std::min(mouseX, MOUSE_RANGE);
		barX = int(float(MOUSE_RANGE - barWidth) * (float(m) * (1.0f / 612.0f)));
		offset = int(float(total - SHOWN_STRIP) * (float(610 - m) * (1.0f / 609.0f)) + float(FIRST_TOOL_X));
	}
	scrollBar->position.X = barX;
	scrollBar->size.X = barWidth;
	// Measured from where the first button is now, so repeated calls don't add up and the spacing
	// is kept.
	int shift = offset - toolButtons[0]->position.X;
	for (ToolButton *button : toolButtons)
	{
		button->position.X += shift;
		int right = button->position.X + button->size.X - 1;
		// Judged by the right edge: a button 30 wide is shown at x 580, where that edge is 609,
		// and hidden at 581.
		button->visible = right >= 0 && right <= LAST_VISIBLE_X;
	}
	const ui::Point &first = toolButtons[0]->position;
	if (mouseY <= first.Y || mouseY >= first.Y + toolButtons[0]->size.Y)
	{
		return;
	}
	// Buttons slide beneath the mouse, so enter and leave are reported here by position.
	for (ToolButton *button : toolButtons)
	{
		if (button->position.X < mouseX && mouseX < button->position.X + button->size.X)
		{
			button->OnMouseEnter(mouseX, mouseY);
		}
		else
		{
			button->OnMouseLeave(mouseX, mouseY);
		}
	}
}

void GameView::NotifyActiveToolsChanged(GameModel *sender)
{
	decoBrush = false;
	Tool *left = sender->GetActiveTool(0);
	// Only tools with a button in the current strip are looked at, so decoBrush turns true only
	// for a decoration tool shown there and held in slot 0 or 1.
	for (ToolButton *button : toolButtons)
	{
		Tool *tool = button->tool;
		if (tool == left)
		{
			button->SetSelectionState(0);
			decoBrush = decoBrush || tool->GetIdentifier().starts_with("DEFAULT_DECOR_");
		}
		else if (tool == sender->GetActiveTool(1))
		{
			button->SetSelectionState(1);
			decoBrush = decoBrush || tool->GetIdentifier().starts_with("DEFAULT_DECOR_");
		}
		else if (tool == sender->GetActiveTool(2))
		{
			button->SetSelectionState(2);
		}
		else if (tool == sender->GetActiveTool(3))
		{
			button->SetSelectionState(3);
		}
		else
		{
			button->SetSelectionState(-1);
		}
	}
	// An active highlight follows the left tool and ends when that tool is no element. If nothing
	// is highlighted, changing tools doesn't start it.
	if (ren && ren->highlightElement)
	{
		ren->highlightElement = left && left->GetIdentifier().find("_PT_") != ByteString::npos ? left->toolID : 0;
	}
}
