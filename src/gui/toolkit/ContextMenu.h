// ui::ContextMenu, the pop-up menu a component opens on a right-click: a window of stacked item buttons that
// tells its owner which item was chosen.
#pragma once

#include "gui/toolkit/Style.h"
#include "gui/toolkit/Window.h"

#include <vector>

namespace ui
{
class Button;
class Component;

struct ContextMenuItem
{
	// Handed to the owner's OnContextMenuAction.
	int id = 0;
	String text;
	// A disabled item cannot be chosen.
	bool enabled = true;
};

class ContextMenu : public Window
{
public:
	// Copies the owner's style; the owner keeps the menu and deletes it with itself.
	explicit ContextMenu(Component *source);
	~ContextMenu() override;

	void OnDraw() override;
	// A press anywhere but strictly inside the menu closes it.
	void OnMouseDown(int x, int y, int button) override;

	// Ids need not be unique.
	void AddItem(ContextMenuItem item);
	// The first item with the id; nothing when there is none.
	void RemoveItem(int id);
	void SetItem(int id, String text);
	const std::vector<ContextMenuItem> &GetItems() const
	{
		return items;
	}
	// Builds the buttons from the current items and opens the menu on top at a screen position.
	void Show(Point screenPosition);

	Style style;

private:
	// The buttons of the current showing, which are also the window's components.
	std::vector<Button *> buttons;
	std::vector<ContextMenuItem> items;
	// Not owned.
	Component *source;

	void Choose(int id);
};
}
