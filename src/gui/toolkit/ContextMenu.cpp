// The context menu: placement on the screen, rebuilding its buttons on each showing, and reporting the choice.
#include "gui/toolkit/ContextMenu.h"

#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/toolkit/Button.h"

#include <algorithm>

namespace ui
{
namespace
{
constexpr int MENU_WIDTH = 100;
constexpr int ITEM_HEIGHT = 16;
// Neighbouring buttons overlap by one pixel so that their borders coincide.
constexpr int ITEM_STEP = 15;
constexpr int BUTTON_WIDTH = 98;
const Colour MENU_BACKGROUND(100, 100, 100, 255);
}

// The size stays zero until Show works it out from the items. The style is a copy taken now, so
// later changes to the owner's style do not reach the menu.
ContextMenu::ContextMenu(Component *source) : Window(Point(0, 0), Point(0, 0)), style(source->style), source(source)
{
}

ContextMenu::~ContextMenu() = default;

void ContextMenu::AddItem(ContextMenuItem item)
{
	items.push_back(std::move(item));
}

void ContextMenu::RemoveItem(int id)
{
	auto found = std::find_if(items.begin(), items.end(), [id](const ContextMenuItem &item) { return item.id == id; });
	if (found != items.end())
	{
		items.erase(found);
	}
}

void ContextMenu::SetItem(int id, String text)
{
	auto found = std::find_if(items.begin(), items.end(), [id](const ContextMenuItem &item) { return item.id == id; });
	if (found != items.end())
	{
		// A menu already open keeps its old text, since its buttons were built from the items by
		// Show.
		found->text = std::move(text);
	}
}

void ContextMenu::Show(Point screenPosition)
{
	// The last showing's buttons leave the window's list before they are deleted, or the list
	// would hold dangling pointers. They are freed here and not in Choose, which runs inside a
	// button's own action.
	for (Button *button : buttons)
	{
		RemoveComponent(button);
		delete button;
	}
	buttons.clear();
	int count = int(items.size());
	// Three items give a height of 47: the buttons start at 1, 16 and 31, and the last ends at 47.
	size = Point(MENU_WIDTH, ITEM_HEIGHT * count - 1);
	position.X = screenPosition.X > WINDOWW - MENU_WIDTH ? screenPosition.X - MENU_WIDTH : screenPosition.X;
	position.Y = screenPosition.Y;
	if (screenPosition.Y + size.Y > WINDOWH)
	{
		// The menu opens upwards when it would pass the bottom edge, but moves up no further than
		// the top of the screen: a click at 30 with a height of 47 puts it at 0.
		position.Y = screenPosition.Y - std::min(size.Y, screenPosition.Y);
	}
	for (int i = 0; i < count; ++i)
	{
		auto *button = new Button(Point(1, 1 + ITEM_STEP * i), Point(BUTTON_WIDTH, ITEM_HEIGHT), items[i].text, "");
		button->style = style;
		button->enabled = items[i].enabled;
		// The callback holds a copy of the id, not an index, so it stays right if items are added
		// or removed while the menu is open.
		int id = items[i].id;
		button->SetActionCallback({ [this, id] { Choose(id); }, nullptr, nullptr });
		buttons.push_back(button);
		AddComponent(button);
	}
	MakeActiveWindow();
}

void ContextMenu::Choose(int id)
{
	// The menu closes before the owner is told, because the owner's action may open a window,
	// which would then be the active one and be closed instead.
	CloseActiveWindow();
	Halt();
	source->OnContextMenuAction(id);
}

void ContextMenu::OnDraw()
{
	Canvas *canvas = GetCanvas();
	canvas->FillRect(position.X, position.Y, size.X, size.Y, MENU_BACKGROUND.Red, MENU_BACKGROUND.Green,
		MENU_BACKGROUND.Blue, MENU_BACKGROUND.Alpha);
	const Colour &outline = style.backgroundNormal;
	canvas->DrawRect(position.X, position.Y, size.X, size.Y, outline.Red, outline.Green, outline.Blue, outline.Alpha);
}

void ContextMenu::OnMouseDown(int x, int y, int)
{
	bool inside = position.X < x && x < position.X + size.X && position.Y < y && y < position.Y + size.Y;
	if (!inside)
	{
		CloseActiveWindow();
	}
}
}
